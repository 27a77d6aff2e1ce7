// CCriticalSection: the framework's lock, over an atomic flag.
#include "platform/CCriticalSection.h"

bool CCriticalSection::Lock() {
    // Taken when the flag turns from clear to set; otherwise sleep until it changes.
    while (m_locked.exchange(true, std::memory_order_acquire)) m_locked.wait(true, std::memory_order_relaxed);
    return true;
}

bool CCriticalSection::Unlock() {
    m_locked.store(false, std::memory_order_release);
    m_locked.notify_one();
    return true;
}
