#include "InstanceSettings.h"

#include "StateDocument.h"

#include <cmath>
#include <limits>

namespace vantrel
{
bool PresetRecord::operator== (const PresetRecord& other) const noexcept
{
    return name == other.name && isUser == other.isUser && modified == other.modified;
}

bool WindowSize::operator== (const WindowSize& other) const noexcept
{
    return width == other.width && height == other.height && isSet == other.isSet;
}

namespace
{
template <auto field>
bool isAtDefault (const InstanceSettings& settings)
{
    return settings.*field == InstanceSettings {}.*field;
}

void writePreset (juce::ValueTree& document, const InstanceSettings& settings)
{
    document.setProperty (StateIds::presetName, settings.preset.name, nullptr);
    document.setProperty (StateIds::presetIsUser, settings.preset.isUser, nullptr);
    document.setProperty (StateIds::presetModified, settings.preset.modified, nullptr);
}

// Absent properties read as no preset, not user, not modified.
void readPreset (const juce::ValueTree& document, InstanceSettings& settings)
{
    settings.preset = { document.getProperty (StateIds::presetName, noPresetCaption).toString(),
                        (bool) document.getProperty (StateIds::presetIsUser, false),
                        (bool) document.getProperty (StateIds::presetModified, false) };
}

void writeWindow (juce::ValueTree& document, const InstanceSettings& settings)
{
    document.setProperty (StateIds::windowWidth, (double) settings.window.width, nullptr);
    document.setProperty (StateIds::windowHeight, (double) settings.window.height, nullptr);
    document.setProperty (StateIds::windowSizeSet, settings.window.isSet, nullptr);
}

bool isUsableLength (float pixels)
{
    return std::isfinite (pixels) && pixels > 0.0f;
}

// Absent, `current`; present and not a number, a length that is not usable.
float lengthIn (const juce::ValueTree& document, const juce::Identifier& id, float current)
{
    const auto& stored = document.getProperty (id);
    return stored.isVoid() ? current : (float) documentNumber (stored).value_or (std::numeric_limits<double>::quiet_NaN());
}

// Absent properties keep the current values. A size that is not set, or is not a finite
// positive number as a parameter's value is read, comes back unset with the current width
// and height: a damaged size would reach the editor's clamping as NaN.
void readWindow (const juce::ValueTree& document, InstanceSettings& settings)
{
    const auto current = settings.window;
    const auto width = lengthIn (document, StateIds::windowWidth, current.width);
    const auto height = lengthIn (document, StateIds::windowHeight, current.height);
    const auto isSet = (bool) document.getProperty (StateIds::windowSizeSet, current.isSet);

    settings.window = isSet && isUsableLength (width) && isUsableLength (height) ? WindowSize { width, height, true }
                                                                                : WindowSize { current.width, current.height, false };
}

constexpr const char* liveViewName = "live";
constexpr const char* hqName = "hq";
constexpr const char* maxName = "max";

bool readsAs (const juce::ValueTree& document, const juce::Identifier& id, const char* name)
{
    return document.getProperty (id).toString() == name;
}

void writeView (juce::ValueTree& document, const InstanceSettings& settings)
{
    document.setProperty (StateIds::displayView, settings.view == DisplayView::live ? liveViewName : "response", nullptr);
}

// Absent or unknown, the response.
void readView (const juce::ValueTree& document, InstanceSettings& settings)
{
    settings.view = readsAs (document, StateIds::displayView, liveViewName) ? DisplayView::live : DisplayView::response;
}

void writeQuality (juce::ValueTree& document, const InstanceSettings& settings)
{
    const auto* name = settings.quality == Quality::max ? maxName : settings.quality == Quality::hq ? hqName : "standard";
    document.setProperty (StateIds::quality, name, nullptr);
}

// Absent or unknown, Standard.
void readQuality (const juce::ValueTree& document, InstanceSettings& settings)
{
    settings.quality = readsAs (document, StateIds::quality, maxName) ? Quality::max
                     : readsAs (document, StateIds::quality, hqName)  ? Quality::hq
                                                                      : Quality::standard;
}
} // namespace

// The quality is a setting of the instance, not a parameter, since its latency must not jump
// under automation. The view is not an edit at all, so only a host's load brings it back.
// In SettingIndex order. Columns: written only away from its default, undo, its undo step,
// taken from presets, restored by a host's load, and the setting's writer, reader and default.
const std::array<SettingRule, numSettings> settingsTable { {
    { false, UndoRule::travels,    nullptr,          false, true, writePreset,  readPreset,  isAtDefault<&InstanceSettings::preset> },
    { false, UndoRule::travels,    nullptr,          true,  true, writeWindow,  readWindow,  isAtDefault<&InstanceSettings::window> },
    { true,  UndoRule::leftAsItIs, nullptr,          false, true, writeView,    readView,    isAtDefault<&InstanceSettings::view> },
    { true,  UndoRule::ownStep,    "Change Quality", false, true, writeQuality, readQuality, isAtDefault<&InstanceSettings::quality> },
} };

bool isRestoredBy (const SettingRule& rule, RestorePolicy policy) noexcept
{
    switch (policy)
    {
        case RestorePolicy::hostLoad: return rule.restoredByHostLoad;
        case RestorePolicy::undoRedo: return rule.undo != UndoRule::leftAsItIs;
        case RestorePolicy::preset: return rule.takenFromPresets;
    }
    return false;
}
} // namespace vantrel
