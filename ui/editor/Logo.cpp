#include "Logo.h"

namespace vantrel
{
namespace
{
// A ring around a V whose right stroke ends in a transient spike.
constexpr const char* logoSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <circle cx="50" cy="50" r="45" fill="none" stroke="#27374D" stroke-width="5"/>
  <path d="M24 28 L44 76 L56 76 L62 60 L66 70 L72 22 L76 52 L80 46" fill="none" stroke="#27374D"
        stroke-width="7" stroke-linejoin="round" stroke-linecap="round"/>
</svg>)svg";
} // namespace

std::unique_ptr<juce::Drawable> createLogoDrawable()
{
    const auto xml = juce::parseXML (juce::String (logoSvg).replace ("#27374D", "#A4B8C9"));
    return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
}
} // namespace vantrel
