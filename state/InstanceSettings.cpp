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

// The values of parameters that presets leave alone are not the slot's.
bool SlotContents::operator== (const SlotContents& other) const noexcept
{
    for (size_t k = 0; k < parameterTable.size(); ++k)
        if (parameterTable[k].inPresets && values[k] != other.values[k])
            return false;
    return preset == other.preset;
}

bool SlotSettings::operator== (const SlotSettings& other) const noexcept
{
    return active == other.active && inactive == other.inactive && inactiveFollows == other.inactiveFollows;
}

namespace
{
template <auto field>
bool isAtDefault (const InstanceSettings& settings)
{
    return settings.*field == InstanceSettings {}.*field;
}

void writePresetRecord (juce::ValueTree& element, const PresetRecord& record)
{
    element.setProperty (StateIds::presetName, record.name, nullptr);
    element.setProperty (StateIds::presetIsUser, record.isUser, nullptr);
    element.setProperty (StateIds::presetModified, record.modified, nullptr);
}

// Absent properties read as no preset, not user, not modified.
PresetRecord presetRecordIn (const juce::ValueTree& element)
{
    return { element.getProperty (StateIds::presetName, noPresetCaption).toString(),
             (bool) element.getProperty (StateIds::presetIsUser, false),
             (bool) element.getProperty (StateIds::presetModified, false) };
}

void writePreset (juce::ValueTree& document, const InstanceSettings& settings)
{
    writePresetRecord (document, settings.preset);
}

void readPreset (const juce::ValueTree& document, InstanceSettings& settings)
{
    settings.preset = presetRecordIn (document);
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
constexpr const char* slotBName = "B";

// The values of a tree of "PARAM" children as parameterTreeOf reads them.
PlainValues valuesIn (const juce::ValueTree& element)
{
    const auto tree = parameterTreeOf (element);
    PlainValues values {};
    for (size_t k = 0; k < parameterTable.size(); ++k)
        values[k] = (float) tree.getChildWithProperty (StateIds::parameterId, parameterTable[k].id).getProperty (StateIds::parameterValue);
    return values;
}

juce::ValueTree slotElement (const SlotContents& slot)
{
    juce::ValueTree element (StateIds::inactiveSlot);
    writePresetRecord (element, slot.preset);
    for (size_t k = 0; k < parameterTable.size(); ++k)
        if (parameterTable[k].inPresets)
            element.appendChild ({ StateIds::parameter, { { StateIds::parameterId, parameterTable[k].id },
                                                          { StateIds::parameterValue, (double) slot.values[k] } } }, nullptr);
    leaveOutUnmovedLaterParameters (element);
    writeValuesAsShortestText (element);
    return element;
}

// Only the document's parameters show whether the inactive slot differs from the active one,
// so the writer itself leaves out the element of a slot equal to it, and the active slot while it is A.
void writeSlots (juce::ValueTree& document, const InstanceSettings& settings)
{
    if (settings.slots.active == Slot::b)
        document.setProperty (StateIds::activeSlot, slotBName, nullptr);
    if (! (settings.slots.inactive == SlotContents { valuesIn (document), settings.preset }))
        document.appendChild (slotElement (settings.slots.inactive), nullptr);
}

// Read as the document's own parameters are: a value that is absent or not a number takes its
// default, unknown children and properties are ignored. Without the element the inactive slot
// is the active one, and goes on following it where the current one does and A is active; an
// active slot that is absent or unknown is A.
void readSlots (const juce::ValueTree& document, InstanceSettings& settings)
{
    settings.slots.active = readsAs (document, StateIds::activeSlot, slotBName) ? Slot::b : Slot::a;
    const auto element = document.getChildWithName (StateIds::inactiveSlot);
    settings.slots.inactive = element.isValid() ? SlotContents { valuesIn (element), presetRecordIn (element) }
                                                : SlotContents { valuesIn (document), settings.preset };
    settings.slots.inactiveFollows = settings.slots.inactiveFollows && ! element.isValid() && settings.slots.active == Slot::a;
}
} // namespace

// The quality is a setting of the instance, not a parameter, since its latency must not jump
// under automation. The view is not an edit at all, so only a host's load brings it back.
// The slots come after the preset record, which an absent inactive slot copies, and leave
// out what equals the active slot themselves. Switching and copying are undo steps of their own.
// In SettingIndex order. Columns: written only away from its default, undo, its undo step,
// taken from presets, restored by a host's load, and the setting's writer, reader and default.
const std::array<SettingRule, numSettings> settingsTable { {
    { false, UndoRule::travels,    nullptr,          false, true, writePreset,  readPreset,  isAtDefault<&InstanceSettings::preset> },
    { false, UndoRule::travels,    nullptr,          true,  true, writeWindow,  readWindow,  isAtDefault<&InstanceSettings::window> },
    { true,  UndoRule::leftAsItIs, nullptr,          false, true, writeView,    readView,    isAtDefault<&InstanceSettings::view> },
    { true,  UndoRule::ownStep,    "Change Quality", false, true, writeQuality, readQuality, isAtDefault<&InstanceSettings::quality> },
    { false, UndoRule::travels,    nullptr,          false, true, writeSlots,   readSlots,   isAtDefault<&InstanceSettings::slots> },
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
