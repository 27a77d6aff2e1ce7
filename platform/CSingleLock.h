// CSingleLock: holds a CCriticalSection for a scope and releases it on the way
// out, exceptions included.
#pragma once

#include "platform/CCriticalSection.h"

class CSingleLock {
public:
    // A null section raises CInvalidArgException.
    explicit CSingleLock(CCriticalSection* section, bool initialLock = false);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    // Locking a held lock or unlocking a free one changes nothing; both return true.
    bool Lock();
    bool Unlock();
    bool IsLocked() const { return m_locked; }

private:
    CCriticalSection* m_section;
    bool m_locked = false;
};
