// CCriticalSection: the framework's lock, over the system's own: std::mutex, or
// under Windows an SRW lock (platform/win/). Not recursive. Its constructor is
// constexpr, so a process-wide one is ready before static initialisation runs.
#pragma once

#ifndef _WIN32
#include <mutex>
#endif

class CCriticalSection {
public:
    constexpr CCriticalSection() noexcept = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    // Both return true, as the framework's do.
    bool Lock();
    bool Unlock();

    // So that std::lock_guard and std::scoped_lock work too.
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
#ifdef _WIN32
    // MinGW's std::mutex cannot be constant-initialised; an SRW lock is one
    // pointer, all zero when free.
    void* m_srwLock = nullptr;
#else
    std::mutex m_mutex;
#endif
};
