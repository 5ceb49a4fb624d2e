#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <fcntl.h>
#include <linux/capability.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

// What a careless or hostile hand can leave where the plug-in expects a document, and
// the means to prove that reading it neither blocks nor reads more than it should.
namespace vantrel::testing
{
// A declaration and `depth` elements, each inside the one before: 100,000 levels take 700 KB.
inline std::string nestedDocument (int depth)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text.reserve (text.size() + (size_t) depth * 7);
    for (int level = 0; level < depth; ++level)
        text += "<P>";
    for (int level = 0; level < depth; ++level)
        text += "</P>";
    return text;
}

enum class Hostile
{
    nested100000,
    nested20000,
    linkToDevZero,
    fifo,
    sparse3GB,
    danglingLink,
    noPermission
};

// Makes `file` the hostile entry, replacing whatever was there.
inline void makeHostile (Hostile kind, const juce::File& file)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    file.deleteFile();
    const auto* path = file.getFullPathName().toRawUTF8();
    switch (kind)
    {
        case Hostile::nested100000:
        case Hostile::nested20000:
        {
            const auto text = nestedDocument (kind == Hostile::nested100000 ? 100000 : 20000);
            ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
            break;
        }
        case Hostile::linkToDevZero: ASSERT_EQ (::symlink ("/dev/zero", path), 0); break;
        case Hostile::fifo: ASSERT_EQ (::mkfifo (path, 0644), 0); break;
        case Hostile::sparse3GB:
            ASSERT_TRUE (file.create().wasOk());
            ASSERT_EQ (::truncate (path, 3LL << 30), 0);
            break;
        case Hostile::danglingLink: ASSERT_EQ (::symlink ("nowhere.xml", path), 0); break;
        case Hostile::noPermission: ASSERT_TRUE (file.replaceWithText ("<PARAMETERS/>")); ASSERT_EQ (::chmod (path, 0), 0); break;
    }
}

// Bytes this process has read through read() and its kind, from Linux's /proc.
inline juce::int64 bytesReadSoFar()
{
    juce::StringArray lines;
    juce::File ("/proc/self/io").readLines (lines);
    for (const auto& line : lines)
        if (line.startsWith ("rchar:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    return -1;
}

// While alive, this thread works without the capabilities that let root read and write
// any file, so that permissions count as they do for a user; as anyone else, it changes
// nothing. Linux keeps capabilities per thread.
class WithoutRootOverride
{
public:
    WithoutRootOverride()
    {
        if (::geteuid() != 0 || ::syscall (SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct reduced[2] { saved[0], saved[1] };
        for (const auto capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH })
            reduced[capability / 32].effective &= ~(1u << (capability % 32));
        dropped = ::syscall (SYS_capset, &header, reduced) == 0;
    }

    ~WithoutRootOverride()
    {
        if (dropped)
            ::syscall (SYS_capset, &header, saved);
    }

    WithoutRootOverride (const WithoutRootOverride&) = delete;
    WithoutRootOverride& operator= (const WithoutRootOverride&) = delete;

private:
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved[2] {};
    bool dropped = false;
};

// While alive, releases anything blocked opening or reading `fifo` once a generous time
// has passed, by opening its other end, so that a read that blocks fails the test
// instead of holding the run.
class FifoWatchdog
{
public:
    explicit FifoWatchdog (juce::File fifoToWatch)
        : fifo (std::move (fifoToWatch)), watcher ([this] { watch(); })
    {
    }

    ~FifoWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        woken.notify_all();
        watcher.join();
        EXPECT_FALSE (hadToRelease) << fifo.getFullPathName() << " blocked its reader";
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (woken.wait_for (lock, std::chrono::seconds (20), [this] { return finished; }))
            return;

        hadToRelease = true;
        const auto writer = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close (writer);
    }

    const juce::File fifo;
    std::mutex mutex;
    std::condition_variable woken;
    bool finished = false;
    bool hadToRelease = false;
    std::thread watcher;
};
} // namespace vantrel::testing
