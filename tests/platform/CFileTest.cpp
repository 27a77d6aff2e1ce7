// CFile: opening, reading, writing, seeking and the exceptions of failures.
#include "platform/CFile.h"
#include "tests/support/RepoFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

CString U16(const std::string& utf8) { return CString::FromUtf8(utf8); }

TEST(CFile, WriteSeekAndReadBack) {
    TempFolder t;
    const CString name = U16(t / "données.bin");
    {
        CFile out(name, CFile::modeWrite | CFile::modeCreate);
        out.Write("hello world", 11);
        EXPECT_EQ(out.GetLength(), 11u);
        // Five back from the end of 11 bytes is offset 6, the 'w'. The next write therefore
        // replaces "world" in place and the file keeps its length.
        EXPECT_EQ(out.Seek(-5, CFile::end), 6u);
        out.Write("WORLD", 5);
        // The destructor still runs at the end of the block, so an object closed by hand must also
        // be destroyed without trouble.
        out.Close();
        EXPECT_FALSE(out.IsOpen());
    }
    EXPECT_EQ(TempFolder::ReadFile(t / "données.bin"), "hello WORLD");
    CFile in;
    ASSERT_TRUE(in.Open(name, CFile::modeRead | CFile::shareDenyWrite));
    EXPECT_TRUE(in.IsSeekable());
    EXPECT_EQ(in.GetFilePath(), name);
    char buffer[32] = {};
    EXPECT_EQ(in.Seek(6, CFile::begin), 6u);
    // Asking for 32 bytes with 5 left is no error: the call returns what there is. The next read,
    // at the end of the file, returns 0 instead of throwing.
    EXPECT_EQ(in.Read(buffer, 32), 5u);
    EXPECT_EQ(std::string(buffer, 5), "WORLD");
    EXPECT_EQ(in.Read(buffer, 32), 0u);
    EXPECT_EQ(in.SeekToBegin(), 0u);
    EXPECT_EQ(in.Seek(2, CFile::current), 2u);
    EXPECT_EQ(in.GetPosition(), 2u);
    in.Close(); // it denies writing to others
    // Appending keeps what is there.
    CFile more(name, CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate);
    // Without modeNoTruncate, modeCreate would empty an existing file; 11 bytes show that the text
    // survived.
    EXPECT_EQ(more.GetLength(), 11u);
}

TEST(CFile, FailuresGiveTheirCauses) {
    TempFolder t;
    t.Write("file.txt", "x");
    // Each row is a path that cannot be opened and the cause it must give. A file used as if it
    // were a folder is badPath, while opening a real folder for reading is accessDenied.
    const struct {
        std::string path;
        UINT flags;
        int cause;
    } cases[] = {
        {t / "missing.txt", CFile::modeRead, CFileException::fileNotFound},
        {t / "file.txt/below", CFile::modeRead, CFileException::badPath},
        {t.Path(), CFile::modeRead, CFileException::accessDenied},
        // A missing folder on the way: what the system tells (ENOENT, ERROR_PATH_NOT_FOUND).
#ifdef _WIN32
        {t / "no/such/folder.txt", CFile::modeWrite | CFile::modeCreate, CFileException::badPath},
#else
        {t / "no/such/folder.txt", CFile::modeWrite | CFile::modeCreate, CFileException::fileNotFound},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CFile f;
        CFileException error;
        // The same failure is tried both ways: Open returns false and fills the exception it was
        // handed, with the path as the caller spelt it, while the constructor throws.
        EXPECT_FALSE(f.Open(U16(c.path), c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_strFileName, U16(c.path));
        EXPECT_FALSE(f.IsOpen());
        EXPECT_THROW(CFile(U16(c.path), c.flags), CFileException);
    }
    // An object that was never opened throws on reading, writing and asking for its length, yet
    // Close on it does nothing harmful.
    CFile closed;
    char b;
    EXPECT_THROW(closed.Read(&b, 1), CFileException);
    EXPECT_THROW(closed.Write(&b, 1), CFileException);
    EXPECT_THROW(closed.GetLength(), CFileException);
    EXPECT_NO_THROW(closed.Close());
    CFile in(U16(t / "file.txt"), CFile::modeRead);
    EXPECT_THROW(in.Write("y", 1), CFileException);
    // Written as try and catch, not EXPECT_THROW, because the cause inside the exception is
    // checked too. The failure line is reached only if the seek to -10 is accepted.
    try {
        in.Seek(-10, CFile::begin);
        ADD_FAILURE() << "a seek before the start";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::badSeek);
    }
}

TEST(CFile, NamesOutsideAsciiReachTheFileSystemAsGiven) {
    TempFolder t;
    const char* const names[] = {"données.bin", "日本語.txt", "\xF0\x9F\x98\x80.txt" /* beyond 16 bits */};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        {
            CFile out(U16(t / name), CFile::modeWrite | CFile::modeCreate);
            // The first three bytes of the name serve as contents, so each file holds something
            // different: "don" for the first, the three bytes of one character for the second.
            out.Write(name, 3);
        }
        EXPECT_EQ(TempFolder::ReadFile(t / name), std::string(name, 3));
        bool listed = false;
        // Reading back by the same name could succeed even if the name were stored in another
        // form. The folder listing compares the name the file system really holds.
        for (const auto& entry : std::filesystem::directory_iterator(Utf8Path(t.Path())))
            listed = listed || PathUtf8(entry.path().filename()) == name;
        EXPECT_TRUE(listed);
    }
}

#ifdef _WIN32
// Under Windows the share modes are the system's: the old compatibility mode is
// exclusive, and a mode that denies nothing lets every other opener in.
TEST(CFile, SharingIsTheSystemsUnderWindows) {
    TempFolder t;
    t.Write("shared.txt", "x");
    const CString name = U16(t / "shared.txt");
    {
        CFile holder(name, CFile::modeRead);
        CFile other;
        CFileException error;
        // The mode of the first opener decides here: the second denies nothing and is still turned
        // away. The holder closes at the end of the block, which lets the opens below succeed.
        EXPECT_FALSE(other.Open(name, CFile::modeRead | CFile::shareDenyNone, &error));
        EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    }
    CFile first(name, CFile::modeRead | CFile::shareDenyNone);
    CFile second;
    EXPECT_TRUE(second.Open(name, CFile::modeReadWrite | CFile::shareDenyNone));
}
#endif

TEST(CFile, DenyingWriteKeepsWritersOutWhoAskTheSame) {
    TempFolder t;
    t.Write("shared.txt", "x");
    const CString name = U16(t / "shared.txt");
    CFile reader(name, CFile::modeRead | CFile::shareDenyWrite);
    CFile secondReader;
    // Two readers that both deny writing get along, since neither of them asks to write.
    EXPECT_TRUE(secondReader.Open(name, CFile::modeRead | CFile::shareDenyWrite));
    CFile writer;
    CFileException error;
    // Both readers are still open at this point, so a writer that wants the file to itself must
    // fail with a sharing violation.
    EXPECT_FALSE(writer.Open(name, CFile::modeWrite | CFile::shareExclusive, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
}

} // namespace
