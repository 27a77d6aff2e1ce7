// Package text files: decoding, the completeness bound, confinement of names, reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kel/TextFile.h"
#include "tests/support/TempFolder.h"

namespace {

// Takes the piece as a std::string so that zero bytes inside it are repeated too. A bare literal
// would convert only up to its first zero, hence the s suffix on pieces such as "a\0"s.
std::string Repeat(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// Text that stops at a zero still counts as complete when little is lost: 190 of 200 ANSI bytes
// pass, 30 of 201 do not. A low count of characters per byte is no loss in itself, since 900 bytes
// of three-byte characters pass.
TEST(TextFileTest, DecodingAndTheCompletenessBound) {
    using namespace std::string_literals;
    const std::string kanji = "\xE6\x97\xA5"; // one character, three bytes
    struct Case {
        const char* what;
        std::string bytes;
        bool complete;
        std::u16string text; // checked when not empty
    } const cases[] = {
        {"ANSI", "caf\xE9", true, u"café"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "caf\xC3\xA9", true, u"café"},
        {"UTF-8 mark without its third byte", "\xEF\xBBok", true, u"ok"},
        {"UTF-16LE", "\xFF\xFEh\0i\0"s, true, u"hi"},
        {"UTF-16LE of odd length: the last byte is no character", "\xFF\xFEh\0i\0!"s, true, u"hi"},
        {"UTF-16LE cut by a zero character", "\xFF\xFE"s + Repeat("a\0"s, 10) + "\0\0"s + Repeat("b\0"s, 40), false, u""},
        {"empty", "", true, u""},
        {"ANSI cut short by a zero byte", Repeat("a", 30) + '\0' + Repeat("b", 170), false, u""},
        {"ANSI with a zero near its end passes", Repeat("a", 190) + '\0' + Repeat("b", 9), true, u""},
        {"UTF-16 without its mark read as ANSI stops at once", Repeat("x\0"s, 100), false, u"x"},
        {"UTF-8 in a script of three bytes a character", "\xEF\xBB\xBF" + Repeat(kanji, 300), true, u""},
        {"UTF-8 cut short by a zero byte", "\xEF\xBB\xBF" + Repeat(kanji, 10) + '\0' + Repeat("z", 300), false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString text;
        EXPECT_EQ(DecodeTextFile(c.bytes, text), c.complete);
        // For the cases with an empty expected text only the return value is tested.
        if (!c.text.empty()) {
            EXPECT_EQ(text.str(), c.text);
        }
    }
    CString text;
    ASSERT_TRUE(DecodeTextFile("\xEF\xBB\xBF" + Repeat(kanji, 300), text));
    EXPECT_EQ(text.GetLength(), 300);
}

// This decoder returns the text itself and reports no completeness: whatever follows the first
// zero is dropped silently. UTF-8 sequences are not combined, so the bytes C3 A9 come out as two
// characters.
TEST(TextFileTest, ArchiveDescriptorDecoding) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        std::u16string text;
    } const cases[] = {
        {"\xEF\xBB\xBF<control/>", u"<control/>"},  // the mark is dropped, the rest stays ANSI
        {"<n>caf\xC3\xA9</n>", u"<n>cafÃ©</n>"},
        {"<a/>\0<b/>"s, u"<a/>"},
        {"\xFF\xFE<\0a\0/\0>\0!"s, u"<a/>"},
        {"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeArchiveDescriptor(c.bytes).str(), c.text);
}

// Both slashes separate parts, and a part that is exactly ".." is refused even in "a/..", which
// would not leave the folder. Dots within a longer name, as in "a..b.css", are allowed.
TEST(TextFileTest, PackageFileNamesStayInside) {
    struct Case {
        const char16_t* name;
        bool inside;
    } const cases[] = {
        {u"a.css", true},        {u"sub/a.css", true},     {u"sub\\a.css", true},  {u"./a.css", true},
        {u"a..b.css", true},     {u"", false},             {u"/etc/passwd", false}, {u"\\a.css", false},
        {u"C:a.css", false},     {u"C:\\a.css", false},    {u"..", false},         {u"../a.css", false},
        {u"sub/../a.css", false}, {u"sub\\..\\..\\a", false}, {u"a/..", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPackageFileName(c.name), c.inside) << CString(c.name).ToUtf8();
    // The explicit length carries the zero into the string; without it the name would end at "a"
    // and the check would never see it.
    EXPECT_FALSE(IsPackageFileName(CString(u"a\0b", 3)));
}

TEST(TextFileTest, ReadTextFile) {
    TempFolder folder;
    // The literal is split because a hex escape takes every hex digit after it, and "caf" consists
    // of hex digits.
    folder.Write("ok.txt", "\xEF\xBB\xBF" "caf\xC3\xA9");
    folder.Write("cut.txt", std::string(10, 'a') + '\0' + std::string(100, 'b'));
    CString text;
    ASSERT_TRUE(ReadTextFile(CString::FromUtf8(folder / "ok.txt"), text));
    EXPECT_EQ(text, u"café");
    EXPECT_FALSE(ReadTextFile(CString::FromUtf8(folder / "cut.txt"), text));
    EXPECT_FALSE(ReadTextFile(CString::FromUtf8(folder / "none.txt"), text));
    EXPECT_FALSE(ReadTextFile(CString::FromUtf8(folder.Path()), text));
    // Larger than the bound: refused before it is read (a sparse file takes no room).
    const std::string big = folder / "big.txt";
    // The temporary stream is destroyed at the end of this statement, so the file is closed before
    // it is resized.
    std::ofstream(big).put('a');
    std::filesystem::resize_file(big, uint64_t(kMaxResourceTextBytes) + 1);
    EXPECT_FALSE(ReadTextFile(CString::FromUtf8(big), text));
}

} // namespace
