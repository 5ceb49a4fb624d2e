#include "PresetManager.h"

#include "PresetFileName.h"
#include "StateDocument.h"
#include "UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/ucol.h>
#include <utility>
#include <vector>

namespace
{
const juce::String versionFolderPrefix ("version_"), presetFolderName ("Presets");

// JUCE's wildcard ignores case, but only a name that leads back to its own file can be
// loaded, renamed and deleted; FIFOs, devices and dangling links are no presets.
juce::Array<juce::File> presetFilesIn (const juce::File& folder)
{
    juce::Array<juce::File> files;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*.xml"))
        if (file.getFileName().endsWith (vantrel::presetFileExtension) && vantrel::isRegularFile (file))
            files.add (file);
    return files;
}

// "1.10.0" as { 1, 10, 0 }; empty unless the text is numbers between single dots.
std::vector<int> versionNumbers (const juce::String& text)
{
    std::vector<int> numbers;
    for (const auto& part : juce::StringArray::fromTokens (text, ".", ""))
    {
        if (part.isEmpty() || part.length() > 9 || ! part.containsOnly ("0123456789"))
            return {};
        numbers.push_back (part.getIntValue());
    }
    return numbers;
}

// The Presets folder of the newest version folder beside `versionFolder` older than
// `version` that has one, or none.
juce::File newestOlderPresetFolder (const juce::File& versionFolder, const juce::String& version)
{
    const auto current = versionNumbers (version);
    std::vector<int> newest;
    juce::File found;
    for (const auto& folder : versionFolder.getParentDirectory().findChildFiles (juce::File::findDirectories, false, versionFolderPrefix + "*"))
    {
        // The wildcard ignores case; the prefix does not.
        const auto name = folder.getFileName();
        const auto numbers = name.startsWith (versionFolderPrefix) ? versionNumbers (name.substring (versionFolderPrefix.length())) : std::vector<int>();
        const auto presets = folder.getChildFile (presetFolderName);
        if (! numbers.empty() && numbers < current && numbers > newest && presets.isDirectory())
        {
            newest = numbers;
            found = presets;
        }
    }
    return found;
}

// The root collation of Unicode, the same in every locale: "Ånd" sorts among the A's, and
// letter case and accents count only between names that are otherwise alike. Names that
// collate alike, two files where names are case-sensitive, keep one order by their code
// points, as the menu finds a chosen entry by its place.
class Collation
{
public:
    Collation() : collator (ucol_open ("", &status)) {}
    ~Collation() { ucol_close (collator); }
    Collation (const Collation&) = delete;
    Collation& operator= (const Collation&) = delete;

    bool sortsBefore (const juce::String& a, const juce::String& b) const
    {
        auto error = status;
        const auto order = U_SUCCESS (error) ? ucol_strcollUTF8 (collator, a.toRawUTF8(), -1, b.toRawUTF8(), -1, &error) : UCOL_EQUAL;
        return U_SUCCESS (error) && order != UCOL_EQUAL ? order == UCOL_LESS : a < b;
    }

private:
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator;
};

juce::String listedNameOf (const juce::File& file)
{
    return vantrel::listedPresetName (file.getFileNameWithoutExtension());
}

// A listed name differs from its file's stem only where it writes a code point, so most
// files are told apart by their stem alone.
bool isListedAs (const juce::File& file, const juce::String& name)
{
    const auto stem = file.getFileNameWithoutExtension();
    return (stem == name || name.contains ("<U+")) && vantrel::listedPresetName (stem) == name;
}

// The same path, or the same entry in the folder by the file system's own identity, which
// on macOS ignores case and Unicode normalisation. Links are not followed: two links to one
// file are two presets.
bool isSameEntry (const juce::File& a, const juce::File& b)
{
    struct stat infoA {}, infoB {};
    return a == b
        || (::lstat (a.getFullPathName().toRawUTF8(), &infoA) == 0 && ::lstat (b.getFullPathName().toRawUTF8(), &infoB) == 0
            && infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino);
}

// Rights are the effective ones, so that root without its override counts as the user it stands for.
bool canList (const juce::File& folder)
{
    return ::faccessat (AT_FDCWD, folder.getFullPathName().toRawUTF8(), R_OK | X_OK, AT_EACCESS) == 0;
}

// A copy of each file, through the same read as a load; false when one cannot be written.
bool copyPresetFiles (const juce::Array<juce::File>& files, const juce::File& folder)
{
    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        if (vantrel::readDocumentFile (file, bytes) != vantrel::ReadProblem::none)
            continue;

        // In place: the folder is new and taken into use whole, and JUCE's replaceWithData
        // writes a temporary file first, whose longer name does not fit beside a name of 255
        // bytes. Truncated, as JUCE opens at the end, for a name that folds onto an earlier one.
        juce::FileOutputStream copy (folder.getChildFile (file.getFileName()));
        if (! copy.openedOk() || ! copy.setPosition (0) || copy.truncate().failed()
            || (! bytes.isEmpty() && ! copy.write (bytes.getData(), bytes.getSize())))
            return false;
        copy.flush();
        if (copy.getStatus().failed())
            return false;
    }
    return true;
}

// Why `file` could not be written, moved or removed, told from the disk afterwards, since
// JUCE keeps no error code. Rights are the effective ones, as for canList.
vantrel::ChangeProblem problemChanging (const juce::File& file)
{
    auto folder = file.getParentDirectory();
    while (! folder.exists() && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();
    if (! folder.isDirectory())
        return vantrel::ChangeProblem::folderIsAFile;

    const auto* folderPath = folder.getFullPathName().toRawUTF8();
    const auto maxNameBytes = ::pathconf (folderPath, _PC_NAME_MAX);
    if ((maxNameBytes > 0 && file.getFileName().getNumBytesAsUTF8() > (size_t) maxNameBytes)
        || file.getFullPathName().getNumBytesAsUTF8() >= PATH_MAX)
        return vantrel::ChangeProblem::nameTooLong;

    if (::faccessat (AT_FDCWD, folderPath, W_OK | X_OK, AT_EACCESS) != 0)
        return vantrel::ChangeProblem::readOnly;
    return vantrel::ChangeProblem::notWritten;
}
} // namespace

PresetManager::PresetManager (const AppInfo& info)
    : productName (info.productName), version (info.version), companyFolder (info.companyFolder)
{
}

juce::File PresetManager::getBaseDirectory() const
{
    return vantrel::userApplicationDataFolder().getChildFile (companyFolder).getChildFile (productName).getChildFile (versionFolderPrefix + version);
}

juce::File PresetManager::getPresetDirectory() const
{
    return getBaseDirectory().getChildFile (presetFolderName);
}

juce::File PresetManager::getPresetFile (const juce::String& presetName) const
{
    return getPresetDirectory().getChildFile (vantrel::presetFileName (presetName));
}

PresetChangeResult PresetManager::savePreset (const juce::String& presetName, const juce::ValueTree& state) const
{
    const auto file = presetFileInUse (presetName);
    const auto xml = state.createXml();
    if (presetFolderInUse().createDirectory() && xml != nullptr && xml->writeTo (file))
        return {};
    return { problemChanging (file) };
}

juce::String PresetManager::getExistingPresetName (const juce::String& presetName) const
{
    const auto file = presetFileInUse (presetName);
    for (const auto& listed : presetFilesIn (presetFolderInUse()))
        if (isSameEntry (listed, file))
            return listedNameOf (listed);
    return {};
}

juce::StringArray PresetManager::getUserPresetNames() const
{
    juce::StringArray names;
    for (const auto& file : presetFilesIn (presetFolderInUse()))
        names.add (listedNameOf (file));

    const Collation collation;
    std::sort (names.begin(), names.end(), [&collation] (const juce::String& a, const juce::String& b) { return collation.sortsBefore (a, b); });
    return names;
}

vantrel::FolderProblem PresetManager::getFolderProblem() const
{
    const auto folder = presetFolderInUse();
    struct stat info {};
    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0)
    {
        if (errno == ENOTDIR)
            return vantrel::FolderProblem::notAFolder;
        if (errno != ENOENT)
            return vantrel::FolderProblem::unreadable;
        return olderPresetsNotCopied ? vantrel::FolderProblem::notCopied : vantrel::FolderProblem::none;
    }
    if (! S_ISDIR (info.st_mode))
        return vantrel::FolderProblem::notAFolder;
    return canList (folder) ? vantrel::FolderProblem::none : vantrel::FolderProblem::unreadable;
}

PresetChangeResult PresetManager::renamePreset (const juce::String& oldName, const juce::String& newName) const
{
    const auto oldFile = presetFileInUse (oldName);
    const auto newFile = presetFileInUse (newName);

    if (! oldFile.existsAsFile())
        return { vantrel::ChangeProblem::missing };
    if (newName.trim().isEmpty())
        return { vantrel::ChangeProblem::noName };

    // Before the existence check: the new file of a rename to itself is the old one.
    if (oldFile == newFile)
        return {};
    if (newFile.exists())
        return { vantrel::ChangeProblem::nameTaken };

    return oldFile.moveFileTo (newFile) ? PresetChangeResult {} : PresetChangeResult { problemChanging (newFile) };
}

PresetChangeResult PresetManager::replacePreset (const juce::String& presetName,
                                                 const std::function<PresetChangeResult()>& replace) const
{
    const auto file = presetFileInUse (presetName);
    const auto backup = file.getSiblingFile (file.getFileName() + "__backup");

    if (! file.existsAsFile())
        return { vantrel::ChangeProblem::missing };
    if (! file.moveFileTo (backup))
        return { problemChanging (backup) };

    fileBeingReplaced = file;
    const auto replaced = replace();
    fileBeingReplaced = juce::File();
    if (replaced)
    {
        // A copy left behind is out of the list; the replacement itself succeeded.
        backup.deleteFile();
        return replaced;
    }

    // Over anything a failed write left in its place.
    backup.moveFileTo (file);
    return replaced;
}

PresetChangeResult PresetManager::deletePreset (const juce::String& presetName) const
{
    const auto file = presetFileInUse (presetName);
    if (! file.existsAsFile())
        return { vantrel::ChangeProblem::missing };
    return file.deleteFile() ? PresetChangeResult {} : PresetChangeResult { problemChanging (file) };
}

PresetManager::PresetRead PresetManager::loadPreset (const juce::String& presetName) const
{
    juce::MemoryBlock bytes;
    if (const auto problem = vantrel::readDocumentFile (presetFileInUse (presetName), bytes); problem != vantrel::ReadProblem::none)
        return { {}, problem };

    auto document = vantrel::parseStateDocument (bytes.getData(), bytes.getSize());
    const auto problem = document.isValid() ? vantrel::ReadProblem::none : vantrel::ReadProblem::damaged;
    return { std::move (document), problem };
}

bool PresetManager::isSamePreset (const juce::String& a, const juce::String& b) const
{
    return presetFileInUse (a) == presetFileInUse (b);
}

void PresetManager::adoptOlderVersionPresets() const
{
    // A copy that failed, on a full disk say, is not tried again on every call that asks
    // about a preset, but the next time the plug-in is loaded.
    const auto folder = getPresetDirectory();
    if (std::exchange (olderPresetsSought, true) || folder.exists())
        return;

    const auto older = newestOlderPresetFolder (getBaseDirectory(), version);
    if (older == juce::File())
        return;

    // A folder it cannot list would be copied as no presets, and then never again.
    // rename() replaces no folder that holds anything, such as presets another instance saved meanwhile.
    const auto staging = folder.getSiblingFile ("." + presetFolderName + " being copied");
    if (! canList (older) || ! staging.deleteRecursively() || ! staging.createDirectory()
        || ! copyPresetFiles (presetFilesIn (older), staging)
        || std::rename (staging.getFullPathName().toRawUTF8(), folder.getFullPathName().toRawUTF8()) != 0)
    {
        staging.deleteRecursively();
        olderPresetsNotCopied = true;
    }
}

juce::File PresetManager::presetFolderInUse() const
{
    adoptOlderVersionPresets();
    return getPresetDirectory();
}

juce::File PresetManager::presetFileInUse (const juce::String& presetName) const
{
    for (const auto& file : filesNamedInUse())
        if (isListedAs (file, presetName))
            return file;
    return getPresetFile (presetName);
}

juce::Array<juce::File> PresetManager::filesNamedInUse() const
{
    auto files = presetFilesIn (presetFolderInUse());
    if (fileBeingReplaced != juce::File())
        files.add (fileBeingReplaced);
    return files;
}
