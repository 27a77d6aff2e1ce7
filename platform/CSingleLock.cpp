// CSingleLock: scoped holding of a CCriticalSection.
#include "platform/CSingleLock.h"

#include "platform/CInvalidArgException.h"

// Ties a borrowed section to a scope: m_locked records whether this object holds it, so the
// destructor can call Unlock unconditionally. The section must outlive this object.
CSingleLock::CSingleLock(CCriticalSection* section, bool initialLock) : m_section(section) {
    if (!section) ThrowInvalidArgException();
    if (initialLock) Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

bool CSingleLock::Lock() {
    if (!m_locked) {
        m_section->Lock();
        m_locked = true;
    }
    return true;
}

bool CSingleLock::Unlock() {
    if (m_locked) {
        m_section->Unlock();
        m_locked = false;
    }
    return true;
}
