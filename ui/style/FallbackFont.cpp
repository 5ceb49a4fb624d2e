#include "FallbackFont.h"

#if JUCE_LINUX
 #include <fontconfig/fontconfig.h>
#endif

#include <map>
#include <memory>

namespace vantrel
{
namespace
{
#if JUCE_LINUX
struct PatternDeleter
{
    void operator() (FcPattern* pattern) const { FcPatternDestroy (pattern); }
};

struct CharSetDeleter
{
    void operator() (FcCharSet* set) const { FcCharSetDestroy (set); }
};

using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using CharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;

CharSet charactersOf (const juce::String& text)
{
    CharSet set (FcCharSetCreate());
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p >= 0x20)
            FcCharSetAddChar (set.get(), (FcChar32) *p);
    return set;
}

// The family of the typeface fontconfig matches to `family` and the characters, which
// weighs having the characters above the family's name; empty when none has them all.
juce::String familyWithAll (const juce::String& family, const FcCharSet& characters)
{
    Pattern pattern (FcPatternCreate());
    FcPatternAddString (pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8()));
    FcPatternAddCharSet (pattern.get(), FC_CHARSET, const_cast<FcCharSet*> (&characters));
    FcConfigSubstitute (nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute (pattern.get());

    FcResult result = FcResultNoMatch;
    const Pattern match (FcFontMatch (nullptr, pattern.get(), &result));
    FcCharSet* matchCharacters = nullptr;
    FcChar8* matchFamily = nullptr;
    if (match == nullptr
        || FcPatternGetCharSet (match.get(), FC_CHARSET, 0, &matchCharacters) != FcResultMatch
        || ! FcCharSetIsSubset (&characters, matchCharacters)
        || FcPatternGetString (match.get(), FC_FAMILY, 0, &matchFamily) != FcResultMatch)
        return {};
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (matchFamily));
}

// Whether the typeface fontconfig has under `family` holds every character.
bool hasAll (const juce::String& family, const FcCharSet& characters)
{
    return familyWithAll (family, characters) == family;
}

// The family to draw `text` in instead of `family`, or empty to keep it. Names are few and
// repainted often, so each answer is kept.
juce::String substituteFor (const juce::String& family, const juce::String& text)
{
    static std::map<std::pair<juce::String, juce::String>, juce::String> answers;
    const auto key = std::make_pair (family, text);
    if (const auto found = answers.find (key); found != answers.end())
        return found->second;

    if (answers.size() > 1024)
        answers.clear();
    const auto characters = charactersOf (text);
    const auto substitute = hasAll (family, *characters) ? juce::String() : familyWithAll (family, *characters);
    return answers[key] = substitute == family ? juce::String() : substitute;
}

#else
// Elsewhere the system's text renderer draws a missing character from a typeface that has it.
juce::String substituteFor (const juce::String&, const juce::String&)
{
    return {};
}
#endif

bool isPlainAscii (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p >= 0x7f)
            return false;
    return true;
}
} // namespace

juce::Font fontCovering (const juce::Font& font, const juce::String& text)
{
    if (isPlainAscii (text))
        return font;

    const auto typeface = font.getTypefacePtr();
    const auto family = typeface != nullptr ? typeface->getName() : font.getTypefaceName();
    const auto substitute = substituteFor (family, text);
    if (substitute.isEmpty())
        return font;

    return juce::Font (substitute, font.getHeight(), font.getStyleFlags())
        .withHorizontalScale (font.getHorizontalScale())
        .withExtraKerningFactor (font.getExtraKerningFactor());
}
} // namespace vantrel
