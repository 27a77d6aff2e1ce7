// CFile's Windows back-end: the file is a handle opened by its UTF-16 path;
// share modes are the system's own. The OS error kept is GetLastError's.
#include "platform/CFile.h"

#include "platform/win/Win32.h"

#include "platform/win/WideText.h"

namespace {

HANDLE Handle(intptr_t file) { return reinterpret_cast<HANDLE>(file); }

int CauseFromWinError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE: return CFileException::badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return CFileException::tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return CFileException::accessDenied;
    case ERROR_INVALID_HANDLE: return CFileException::invalidFile;
    case ERROR_CURRENT_DIRECTORY: return CFileException::removeCurrentDir;
    case ERROR_CANNOT_MAKE: return CFileException::directoryFull;
    case ERROR_NEGATIVE_SEEK:
    case ERROR_SEEK: return CFileException::badSeek;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: return CFileException::hardIO;
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_LOCK_VIOLATION: return CFileException::lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return CFileException::diskFull;
    case ERROR_HANDLE_EOF: return CFileException::endOfFile;
    default: return CFileException::genericException;
    }
}

CFileException LastError(const CString& fileName) {
    const DWORD e = ::GetLastError();
    return CFileException(CauseFromWinError(e), static_cast<int>(e), fileName);
}

// The new position from the start of the file, after moving by `offset` from `method`'s origin.
uint64_t MovePointer(HANDLE h, int64_t offset, DWORD method, const CString& fileName) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER pos;
    if (!::SetFilePointerEx(h, distance, &pos, method)) throw LastError(fileName);
    return static_cast<uint64_t>(pos.QuadPart);
}

} // namespace

bool CFile::Open(const CString& fileName, UINT openFlags, CFileException* error) {
    if (IsOpen()) Abort();
    DWORD access = 0;
    switch (openFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default:
        if (error) *error = CFileException(CFileException::genericException, ERROR_INVALID_PARAMETER, fileName);
        return false;
    }
    if (HasEmbeddedNul(fileName)) {
        if (error) *error = CFileException(CFileException::badPath, ERROR_INVALID_NAME, fileName);
        return false;
    }
    // The compatibility mode of 16-bit days is exclusive here.
    DWORD share = 0;
    switch (openFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: break;
    }
    const DWORD creation = (openFlags & modeCreate) ? ((openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS)
                                                    : OPEN_EXISTING;
    // No security attributes: the handle is never inherited by a child process.
    const HANDLE h = ::CreateFileW(WideText(fileName), access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (error) *error = LastError(fileName);
        return false;
    }
    m_file = reinterpret_cast<intptr_t>(h);
    m_fileName = fileName;
    return true;
}

void CFile::ThrowLastError() const { throw LastError(m_fileName); }

UINT CFile::Read(void* buffer, UINT count) {
    if (!IsOpen()) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_fileName);
    UINT done = 0;
    while (done < count) {
        ULONG n = 0;
        if (!::ReadFile(Handle(m_file), static_cast<char*>(buffer) + done, count - done, &n, nullptr)) {
            if (::GetLastError() == ERROR_BROKEN_PIPE) break; // the writer is gone: the end
            ThrowLastError();
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    if (!IsOpen()) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_fileName);
    UINT done = 0;
    while (done < count) {
        ULONG n = 0;
        if (!::WriteFile(Handle(m_file), static_cast<const char*>(buffer) + done, count - done, &n, nullptr))
            ThrowLastError();
        if (n == 0) throw CFileException(CFileException::diskFull, ERROR_DISK_FULL, m_fileName);
        done += n;
    }
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from) {
    if (!IsOpen()) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_fileName);
    const DWORD method = from == begin ? FILE_BEGIN : from == current ? FILE_CURRENT : FILE_END;
    return MovePointer(Handle(m_file), offset, method, m_fileName);
}

uint64_t CFile::GetPosition() const {
    if (!IsOpen()) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_fileName);
    return MovePointer(Handle(m_file), 0, FILE_CURRENT, m_fileName);
}

uint64_t CFile::GetLength() const {
    if (!IsOpen()) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_fileName);
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(Handle(m_file), &size)) ThrowLastError();
    return static_cast<uint64_t>(size.QuadPart);
}

bool CFile::IsSeekable() const { return IsOpen() && ::GetFileType(Handle(m_file)) == FILE_TYPE_DISK; }

void CFile::Flush() {
    if (!IsOpen() || ::FlushFileBuffers(Handle(m_file))) return;
    // A console or a pipe has nothing to flush to a disk.
    const DWORD e = ::GetLastError();
    if (e != ERROR_INVALID_HANDLE && e != ERROR_INVALID_FUNCTION) ThrowLastError();
}

void CFile::Close() {
    if (!IsOpen()) return;
    const HANDLE h = Handle(m_file);
    m_file = kNoFile;
    if (!::CloseHandle(h)) ThrowLastError();
}

void CFile::Abort() {
    if (!IsOpen()) return;
    ::CloseHandle(Handle(m_file));
    m_file = kNoFile;
}
