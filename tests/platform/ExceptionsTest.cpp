// The framework exception kinds: one hierarchy under std::exception, causes kept.
#include "platform/CArchiveException.h"
#include "platform/CFileException.h"
#include "platform/CInvalidArgException.h"
#include "platform/CMemoryException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Throws a copy of e with its own type and catches it by reference to CException. The dynamic_cast
// shows that the derived object survived whole, and binding to std::exception shows that this base
// can be reached without a cast.
template <class E>
void ExpectCaughtAsBases(const E& e) {
    try {
        throw e;
    } catch (const CException& caught) {
        EXPECT_NE(dynamic_cast<const E*>(&caught), nullptr);
        const std::exception& base = caught;
        // what() is called through the std::exception reference, so the text must come from a
        // virtual override or the base's own.
        EXPECT_GT(std::strlen(base.what()), 0u);
    }
}

TEST(Exceptions, EveryKindIsACException) {
    ExpectCaughtAsBases(CInvalidArgException());
    ExpectCaughtAsBases(CMemoryException());
    ExpectCaughtAsBases(CFileException(CFileException::fileNotFound, ENOENT, u"a.txt"));
    ExpectCaughtAsBases(CArchiveException(CArchiveException::badIndex));
    EXPECT_THROW(ThrowInvalidArgException(), CInvalidArgException);
}

TEST(Exceptions, ArchiveCausesKeepTheirNumbers) {
    // Pins each cause to its number, so a new cause put in the middle of the list would fail here.
    const struct {
        int cause, number;
    } cases[] = {{CArchiveException::none, 0},     {CArchiveException::genericException, 1},
                 {CArchiveException::readOnly, 2}, {CArchiveException::endOfFile, 3},
                 {CArchiveException::writeOnly, 4}, {CArchiveException::badIndex, 5},
                 {CArchiveException::badClass, 6}, {CArchiveException::badSchema, 7}};
    for (const auto& c : cases) EXPECT_EQ(c.cause, c.number);
    try {
        throw CArchiveException(CArchiveException::endOfFile, u"s.dat");
    } catch (const CArchiveException& e) {
        // Cause and file name must both survive the throw.
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        EXPECT_EQ(e.m_strFileName, u"s.dat");
        EXPECT_STREQ(e.what(), "unexpected end of archive");
    }
    // A cause outside the list still describes itself.
    EXPECT_STREQ(CArchiveException(99).what(), "archive error");
    // 99 lies above the list and -5 below it, so a lookup by cause has to check both ends.
    EXPECT_STREQ(CArchiveException(-5).what(), "archive error");
}

TEST(Exceptions, FileCauseFromErrno) {
    // The mapping is many to one: EACCES and EISDIR both give accessDenied. EINVAL has no cause of
    // its own here and falls to genericException.
    const struct {
        int error, cause;
    } cases[] = {{0, CFileException::none},
                 {ENOENT, CFileException::fileNotFound},
                 {ENOTDIR, CFileException::badPath},
                 {EMFILE, CFileException::tooManyOpenFiles},
                 {EACCES, CFileException::accessDenied},
                 {EISDIR, CFileException::accessDenied},
                 {ENOSPC, CFileException::diskFull},
                 {EIO, CFileException::hardIO},
                 {EINVAL, CFileException::genericException}};
    for (const auto& c : cases) EXPECT_EQ(CFileException::CauseFromErrno(c.error), c.cause) << c.error;
    CFileException e(CFileException::accessDenied, EACCES, u"x");
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    // The errno value is kept beside the cause, since the cause alone cannot tell which error led
    // to it.
    EXPECT_EQ(e.m_osError, EACCES);
    EXPECT_EQ(e.m_strFileName, u"x");
    EXPECT_STREQ(e.what(), "access denied");
    // A default-made exception holds -1, which differs from 0, the errno value that maps to none.
    EXPECT_EQ(CFileException().m_osError, -1);
    EXPECT_STREQ(CFileException(42).what(), "file error");
}

} // namespace
