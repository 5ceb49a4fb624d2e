#include "SettingsFile.h"

#include "UserFolders.h"

namespace vantrel
{
namespace
{
std::string_view utf8Of (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// JUCE's XML reader reads a file from after its byte order mark up to its first zero byte.
juce::String xmlTextOf (std::string_view text)
{
    if (text.size() >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text.data()))
        text.remove_prefix (3);
    text = text.substr (0, text.find ('\0'));
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// JUCE keeps an element value in its single-line form, in which an element that follows text
// is written as if indented, with the line ending that form lacks, and crashes. Its own
// values never mix the two; the depth limit bounds the recursion.
bool mixesTextAndElements (const juce::XmlElement& element)
{
    bool hasText = false, hasElements = false;
    for (const auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
            hasText = true;
        else if (mixesTextAndElements (*child))
            return true;
        else
            hasElements = true;
    }
    return hasText && hasElements;
}

// A value that holds XML is parsed by getXmlValue, and by a save, which keeps it as an element.
bool valueCanBeRead (const juce::String& key, const juce::String& value, const juce::StringArray& base64Keys)
{
    if (base64Keys.contains (key) && value.isNotEmpty() && ! fitsBase64Limits (utf8Of (value), maxStateBlobBytes))
        return false;
    if (! value.trimStart().startsWithChar ('<'))
        return true;
    if (! fitsDocumentLimits (utf8Of (value)))
        return false;
    const auto xml = juce::parseXML (value);
    return xml == nullptr || ! mixesTextAndElements (*xml);
}

// Each value as PropertiesFile::loadAsXml makes it.
bool valuesCanBeRead (const juce::XmlElement& document, const juce::StringArray& base64Keys)
{
    for (const auto* entry : document.getChildWithTagNameIterator ("VALUE"))
    {
        const auto* element = entry->getFirstChildElement();
        if (element != nullptr && mixesTextAndElements (*element))
            return false;
        const auto value = element != nullptr ? element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                              : entry->getStringAttribute ("val");
        if (! valueCanBeRead (entry->getStringAttribute ("name"), value, base64Keys))
            return false;
    }
    return true;
}
} // namespace

juce::PropertiesFile::Options settingsFileOptions (const AppInfo& info, const juce::String& name)
{
    juce::PropertiesFile::Options options;
    options.applicationName = name;
    options.filenameSuffix = ".settings";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
   #if JUCE_MAC
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = info.companyFolder + "/" + info.productName;
   #else
    options.folderName = userApplicationDataFolder().getChildFile (info.companyFolder).getChildFile (info.productName).getFullPathName();
   #endif
    return options;
}

bool fitsSettingsLimits (std::string_view text, const juce::StringArray& base64Keys, LongValues longValues)
{
    if (! fitsDocumentLimits (text, longValues))
        return false;
    const auto document = juce::parseXML (xmlTextOf (text));
    return document != nullptr && valuesCanBeRead (*document, base64Keys);
}

ReadProblem checkSettingsFile (const juce::File& file, const juce::StringArray& base64Keys, LongValues longValues)
{
    juce::MemoryBlock bytes;
    if (const auto problem = readDocumentFile (file, bytes); problem != ReadProblem::none)
        return problem;
    return fitsSettingsLimits ({ static_cast<const char*> (bytes.getData()), bytes.getSize() }, base64Keys, longValues)
               ? ReadProblem::none
               : ReadProblem::damaged;
}

SetAside setAsideRefusedSettingsFile (const juce::File& file, const juce::StringArray& base64Keys)
{
    const auto problem = checkSettingsFile (file, base64Keys);
    if (problem == ReadProblem::none || problem == ReadProblem::missing)
        return {};

    const auto kept = file.getSiblingFile (file.getFileName() + ".refused").getNonexistentSibling();
    const auto refused = "The settings file " + file.getFullPathName() + " cannot be read: " + describeReadProblem (problem) + ".";
    if (file.moveFileTo (kept))
        return { true, refused + " It is kept as " + kept.getFileName() + ", and the app starts with its defaults." };
    return { false, refused + " It cannot be moved aside, so the app starts with its defaults and keeps no settings." };
}
} // namespace vantrel
