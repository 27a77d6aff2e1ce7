// CCriticalSection's POSIX back-end: a std::mutex.
#include "platform/CCriticalSection.h"

bool CCriticalSection::Lock() {
    m_mutex.lock();
    return true;
}

bool CCriticalSection::Unlock() {
    m_mutex.unlock();
    return true;
}
