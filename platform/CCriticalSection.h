// CCriticalSection: the framework's lock, over std::mutex. Not recursive. Its
// constructor is constexpr, so a process-wide one is ready before static
// initialisation runs.
#pragma once

#include <mutex>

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
    std::mutex m_mutex;
};
