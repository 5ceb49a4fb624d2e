#pragma once

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>

// Counts the mutex locks taken by the thread under watch: pthread_mutex_lock is interposed
// for the whole process, and every std::mutex and juce::CriticalSection, a loaded plug-in's
// included, goes through it. Include it in one source file of a test binary only; that
// file's allocation counting shares `watching`.
namespace
{
thread_local bool watching = false;
std::atomic<int> locks { 0 };
} // namespace

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using Lock = int (*) (pthread_mutex_t*);
    static const auto real = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    if (watching)
        ++locks;
    return real (mutex);
}
