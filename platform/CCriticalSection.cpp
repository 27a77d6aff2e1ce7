// CCriticalSection: the framework's lock, over std::mutex.
#include "platform/CCriticalSection.h"

bool CCriticalSection::Lock() {
    m_mutex.lock();
    return true;
}

bool CCriticalSection::Unlock() {
    m_mutex.unlock();
    return true;
}
