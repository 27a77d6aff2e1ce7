// CFile's POSIX back-end: the file is a descriptor; paths are UTF-8 on the file system.
#include "platform/CFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

int Fd(intptr_t file) { return static_cast<int>(file); }

} // namespace

bool CFile::Open(const CString& fileName, UINT openFlags, CFileException* error) {
    if (IsOpen()) Abort();
    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
    case modeRead: flags |= O_RDONLY; break;
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default:
        if (error) *error = CFileException(CFileException::genericException, EINVAL, fileName);
        return false;
    }
    if (openFlags & modeCreate) flags |= O_CREAT | ((openFlags & modeNoTruncate) ? 0 : O_TRUNC);
    const std::string path = fileName.ToUtf8();
    // Without O_NONBLOCK a fifo with no other end would hold the open forever;
    // reads and writes block again once it is open.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0666);
    if (fd < 0) {
        const int e = errno;
        if (error) *error = CFileException(CFileException::CauseFromErrno(e), e, fileName);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A folder opens under POSIX; the framework refuses it as a file.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error) *error = CFileException(CFileException::accessDenied, EISDIR, fileName);
        return false;
    }
    // Share modes become advisory locks: denying write to others takes a shared lock.
    const UINT share = openFlags & 0x70;
    if (share == shareExclusive || share == shareDenyWrite || share == shareDenyRead) {
        const int op = (share == shareDenyWrite && (openFlags & 3) == modeRead) ? LOCK_SH : LOCK_EX;
        if (::flock(fd, op | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            if (error) *error = CFileException(CFileException::sharingViolation, e, fileName);
            return false;
        }
    }
    m_file = fd;
    m_fileName = fileName;
    return true;
}

void CFile::ThrowLastError() const {
    const int e = errno;
    throw CFileException(CFileException::CauseFromErrno(e), e, m_fileName);
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!IsOpen()) throw CFileException(CFileException::invalidFile, EBADF, m_fileName);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::read(Fd(m_file), static_cast<char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowLastError();
        }
        if (n == 0) break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    if (!IsOpen()) throw CFileException(CFileException::invalidFile, EBADF, m_fileName);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::write(Fd(m_file), static_cast<const char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowLastError();
        }
        if (n == 0) throw CFileException(CFileException::diskFull, ENOSPC, m_fileName);
        done += static_cast<UINT>(n);
    }
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from) {
    if (!IsOpen()) throw CFileException(CFileException::invalidFile, EBADF, m_fileName);
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t pos = ::lseek(Fd(m_file), static_cast<off_t>(offset), whence);
    if (pos < 0) {
        const int e = errno;
        throw CFileException(e == EINVAL ? CFileException::badSeek : CFileException::CauseFromErrno(e), e,
                             m_fileName);
    }
    return static_cast<uint64_t>(pos);
}

uint64_t CFile::GetPosition() const {
    if (!IsOpen()) throw CFileException(CFileException::invalidFile, EBADF, m_fileName);
    const off_t pos = ::lseek(Fd(m_file), 0, SEEK_CUR);
    if (pos < 0) ThrowLastError();
    return static_cast<uint64_t>(pos);
}

uint64_t CFile::GetLength() const {
    if (!IsOpen()) throw CFileException(CFileException::invalidFile, EBADF, m_fileName);
    struct stat st {};
    if (::fstat(Fd(m_file), &st) != 0) ThrowLastError();
    return static_cast<uint64_t>(st.st_size);
}

bool CFile::IsSeekable() const {
    struct stat st {};
    return IsOpen() && ::fstat(Fd(m_file), &st) == 0 && S_ISREG(st.st_mode);
}

void CFile::Flush() {
    if (IsOpen() && ::fsync(Fd(m_file)) != 0 && errno != EINVAL && errno != EROFS) ThrowLastError();
}

void CFile::Close() {
    if (!IsOpen()) return;
    const int fd = Fd(m_file);
    m_file = kNoFile;
    if (::close(fd) != 0 && errno != EINTR) ThrowLastError();
}

void CFile::Abort() {
    if (!IsOpen()) return;
    ::close(Fd(m_file));
    m_file = kNoFile;
}
