// CCriticalSection's Windows back-end: an SRW lock taken exclusively.
#include "platform/CCriticalSection.h"

#include "platform/win/Win32.h"

static_assert(sizeof(SRWLOCK) == sizeof(void*), "an SRW lock is one pointer");

namespace {

PSRWLOCK Srw(void*& lock) { return reinterpret_cast<PSRWLOCK>(&lock); }

} // namespace

bool CCriticalSection::Lock() {
    ::AcquireSRWLockExclusive(Srw(m_srwLock));
    return true;
}

bool CCriticalSection::Unlock() {
    ::ReleaseSRWLockExclusive(Srw(m_srwLock));
    return true;
}
