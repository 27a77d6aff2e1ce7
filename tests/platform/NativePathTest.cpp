// NativePath: path texts to the file system's paths and back.
#include "platform/NativePath.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(NativePath, TextsRoundTripAndReachTheFileSystem) {
    TempFolder t;
    const char16_t* const names[] = {u"plain.txt", u"données.txt", u"日本語", u"\U0001F600.bin", u"a b;c"};
    for (const char16_t* name : names) {
        const CString text = CString::FromUtf8(t.Path()) + u"/" + name;
        SCOPED_TRACE(text.ToUtf8());
        const std::filesystem::path path = NativePath(text);
        EXPECT_EQ(FromNativePath(path), text);
        ASSERT_TRUE(std::filesystem::create_directory(path));
        EXPECT_EQ(FromNativePath(path.filename()), CString(name));
        EXPECT_TRUE(std::filesystem::is_directory(NativePath(text)));
    }
}

#ifdef _WIN32
// Windows names are UTF-16 units, not checked text: a lone surrogate passes as it is.
TEST(NativePath, UnitsPassUnchangedUnderWindows) {
    const CString text(u"a\xD800z", 3);
    EXPECT_EQ(NativePath(text).native(), std::wstring(L"a\xD800z", 3));
    EXPECT_EQ(FromNativePath(NativePath(text)), text);
}
#endif

} // namespace
