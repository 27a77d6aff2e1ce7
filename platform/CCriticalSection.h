// CCriticalSection: the framework's lock, over an atomic flag that waiting threads
// sleep on. Not recursive. Its constructor is constexpr on every target (a
// std::mutex's is not everywhere), so a process-wide one is ready before static
// initialisation runs.
#pragma once

#include <atomic>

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
    std::atomic<bool> m_locked{false};
};
