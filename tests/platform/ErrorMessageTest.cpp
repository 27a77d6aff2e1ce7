// Messages of the framework exception kinds: a sentence by kind and cause,
// the file name when known, and the two cut forms.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/CArchiveException.h"
#include "platform/CFileException.h"
#include "platform/CInvalidArgException.h"
#include "platform/CMemoryException.h"
#include "platform/CString.h"
#include "tests/support/U8.h"

namespace {

TEST(ErrorMessage, EveryKindSaysWhatFailed) {
    const struct {
        const char* label;
        const CException& e;
        const char16_t* message;
    } cases[] = {
        {"base", CException(), u"Framework exception"},
        {"memory", CMemoryException(), u"Out of memory"},
        {"argument", CInvalidArgException(), u"Invalid argument"},
        {"file with its name", CFileException(CFileException::fileNotFound, ENOENT, u"/d/Intvw7"),
         u"File not found: /d/Intvw7"},
        {"file without a name", CFileException(CFileException::accessDenied), u"Access denied"},
        {"file cause outside the list", CFileException(77, -1, u"x"), u"File error: x"},
        {"archive with its name", CArchiveException(CArchiveException::endOfFile, u"s.dat"),
         u"Unexpected end of archive: s.dat"},
        {"archive without a name", CArchiveException(CArchiveException::badClass), u"Bad class in archive"},
    };
    for (const auto& c : cases) EXPECT_EQ(U8(c.e.GetErrorMessage(255)), U8(c.message)) << c.label;
}

TEST(ErrorMessage, CutForms) {
    const CFileException e(CFileException::badPath, ENOTDIR, CString(u'p', 300));
    const CString whole = e.GetErrorMessage(1000);
    ASSERT_EQ(whole.GetLength(), 310); // "Bad path: " and the name
    EXPECT_EQ(e.GetErrorMessage(255), whole.Left(255));
    EXPECT_EQ(e.GetErrorMessage(0), CString());

    // The framework's buffer: at most maxChars - 1 characters and a terminator.
    char16_t buffer[8];
    UINT help = 99;
    ASSERT_TRUE(e.GetErrorMessage(buffer, 8, &help));
    EXPECT_EQ(U8(CString(buffer)), "Bad pat");
    EXPECT_EQ(help, 0u);
    ASSERT_TRUE(e.GetErrorMessage(buffer, 1));
    EXPECT_EQ(buffer[0], u'\0');
    buffer[0] = u'z';
    EXPECT_FALSE(e.GetErrorMessage(buffer, 0));
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 8));
    EXPECT_EQ(buffer[0], u'z');
}

TEST(ErrorMessage, ACutNeverSplitsASurrogatePair) {
    // "Access denied: " is 15 characters; the pair stands at 15 and 16.
    const CFileException e(CFileException::accessDenied, EACCES, u"\xD83D\xDE00.dat");
    EXPECT_EQ(e.GetErrorMessage(16).GetLength(), 15);
    EXPECT_EQ(e.GetErrorMessage(17).GetLength(), 17);
}

} // namespace
