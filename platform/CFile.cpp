// CFile: what its back-ends (platform/posix/, platform/win/) share.
#include "platform/CFile.h"

// Wraps one POSIX descriptor, held in m_fd, and turns failed system calls into CFileException with
// a cause, the errno value and the file name. Open sets the descriptor and the name only once
// every check has passed; reading, writing, seeking and length queries then need an open file and
// raise invalidFile without one. Close reports errors, while Abort drops the descriptor silently.
// Open reports failure by its return value and the optional error object, which this constructor
// throws.
CFile::CFile(const CString& fileName, UINT openFlags) {
    CFileException error;
    if (!Open(fileName, openFlags, &error)) throw error;
}

// Abort rather than Close, because a destructor must not throw.
CFile::~CFile() { Abort(); }

