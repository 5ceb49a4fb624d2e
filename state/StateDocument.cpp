#include "StateDocument.h"

#include "engine/Parameters.h"

#include <cmath>

namespace vantrel
{
namespace
{
bool isUsableLength (float pixels)
{
    return std::isfinite (pixels) && pixels > 0.0f;
}
} // namespace

bool isStateDocument (const juce::ValueTree& tree)
{
    return tree.hasType (StateIds::document);
}

void writeRootProperties (juce::ValueTree& document, const PresetRecord& preset, const WindowSize& size)
{
    document.setProperty (StateIds::presetName, preset.name, nullptr);
    document.setProperty (StateIds::presetIsUser, preset.isUser, nullptr);
    document.setProperty (StateIds::presetModified, preset.modified, nullptr);
    document.setProperty (StateIds::windowWidth, (double) size.width, nullptr);
    document.setProperty (StateIds::windowHeight, (double) size.height, nullptr);
    document.setProperty (StateIds::windowSizeSet, size.isSet, nullptr);
}

PresetRecord readPresetRecord (const juce::ValueTree& document)
{
    return { document.getProperty (StateIds::presetName, defaultPresetName).toString(),
             (bool) document.getProperty (StateIds::presetIsUser, false),
             (bool) document.getProperty (StateIds::presetModified, false) };
}

WindowSize readWindowSize (const juce::ValueTree& document, const WindowSize& current)
{
    const auto width = (float) (double) document.getProperty (StateIds::windowWidth, (double) current.width);
    const auto height = (float) (double) document.getProperty (StateIds::windowHeight, (double) current.height);
    const auto isSet = (bool) document.getProperty (StateIds::windowSizeSet, current.isSet);

    // A damaged size would reach the editor's clamping as NaN; the default size is the safe reading.
    if (isSet && isUsableLength (width) && isUsableLength (height))
        return { width, height, true };

    return { current.width, current.height, false };
}

juce::ValueTree withFiniteParameterValues (const juce::ValueTree& document)
{
    auto copy = document.createCopy();

    for (auto child : copy)
    {
        const auto* definition = findParameter (child.getProperty (StateIds::parameterId).toString());
        const auto stored = (double) child.getProperty (StateIds::parameterValue, 0.0);

        if (definition != nullptr && child.hasType (StateIds::parameter) && ! std::isfinite (stored))
            child.setProperty (StateIds::parameterValue, definition->defaultValue, nullptr);
    }

    return copy;
}
} // namespace vantrel
