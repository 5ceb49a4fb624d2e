/*
 * Reads a whole document into memory while refusing whatever is not a regular file within the size
 * limit. The path is checked first, then opened, and the same checks are repeated on the open
 * descriptor, whose file may differ from the one first seen. The bytes are then read under a limit
 * of their own, as the file can still grow. The caller's block is assigned only when everything
 * has succeeded.
 */
#include "DocumentFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel
{
namespace
{
ReadProblem problemOf (int error)
{
    // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there.
    return error == ENOENT || error == ENOTDIR ? ReadProblem::missing : ReadProblem::unreadable;
}

// Closes on every path out.
struct FileDescriptor
{
    explicit FileDescriptor (int newFd) : fd (newFd) {}
    ~FileDescriptor()
    {
        // A failed open leaves -1 here, which must not be closed.
        if (fd >= 0)
            ::close (fd);
    }
    // A copy would close the same descriptor twice.
    FileDescriptor (const FileDescriptor&) = delete;
    FileDescriptor& operator= (const FileDescriptor&) = delete;

    const int fd;
};

ReadProblem checkedSize (const struct stat& info)
{
    // The type comes first, as the size is only meaningful as a length of content for a regular
    // file.
    if (! S_ISREG (info.st_mode))
        return ReadProblem::notAFile;
    return (std::uintmax_t) info.st_size > maxDocumentBytes ? ReadProblem::tooLarge : ReadProblem::none;
}

// Reads until the end or one byte past the limit, so that a file that grew since it was
// measured is caught instead of cut.
ReadProblem readUpToTheLimit (int fd, std::size_t expectedSize, juce::MemoryBlock& bytes)
{
    juce::MemoryOutputStream read (expectedSize);
    char chunk[8192];
    while (read.getDataSize() <= maxDocumentBytes)
    {
        // The request is never zero, which would look like the end of the file: with exactly
        // maxDocumentBytes read it still asks for one byte, and getting it proves the file too
        // large.
        const auto got = ::read (fd, chunk, std::min (sizeof (chunk), maxDocumentBytes + 1 - read.getDataSize()));
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ReadProblem::unreadable;
        if (got == 0)
            break;
        read.write (chunk, (std::size_t) got);
    }

    if (read.getDataSize() > maxDocumentBytes)
        return ReadProblem::tooLarge;
    bytes = read.getMemoryBlock();
    return ReadProblem::none;
}
} // namespace

juce::String describeReadProblem (ReadProblem problem)
{
    switch (problem)
    {
        case ReadProblem::none: return {};
        case ReadProblem::missing: return "its file is missing";
        case ReadProblem::unreadable: return "its file is not readable (permission denied)";
        case ReadProblem::notAFile: return "it is not a regular file";
        case ReadProblem::tooLarge: return "its file is larger than " + juce::String (maxDocumentBytes / (1024 * 1024)) + " MB";
        case ReadProblem::damaged: return "its file is damaged";
    }
    return {};
}

bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    // stat() follows symlinks, so a link to a regular file passes; a dangling link fails the call
    // and gives false.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

ReadProblem readDocumentFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    const auto* path = file.getFullPathName().toRawUTF8();

    // Looked at before it is opened: opening some devices does something.
    struct stat info {};
    if (::stat (path, &info) != 0)
        return problemOf (errno);
    if (const auto problem = checkedSize (info); problem != ReadProblem::none)
        return problem;

    // O_NONBLOCK, so that a FIFO put in its place meanwhile cannot hold the open.
    const FileDescriptor opened (::open (path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (opened.fd < 0)
        return problemOf (errno);
    if (::fstat (opened.fd, &info) != 0)
        return ReadProblem::unreadable;
    if (const auto problem = checkedSize (info); problem != ReadProblem::none)
        return problem;

    // The measured size only presizes the buffer; the read itself finds the real end.
    return readUpToTheLimit (opened.fd, (std::size_t) info.st_size, bytes);
}
} // namespace vantrel
