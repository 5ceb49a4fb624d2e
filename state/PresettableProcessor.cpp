#include "PresettableProcessor.h"

#include "AppInfo.h"
#include "PresetManager.h"

// The processor keeps its user presets in the store of the default product record.
bool PresettableProcessor::replaceUserPreset (const juce::String& replacedName, const std::function<bool()>& replace)
{
    return PresetManager (AppInfo {}).replacePreset (replacedName, replace);
}
