// Path helpers: joining and splitting texts, and the case-insensitive, confined
// resolution of package-relative names.
#include "platform/PathUtils.h"
#include "tests/support/HostProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace {

CString U16(const std::string& utf8) { return CString::FromUtf8(utf8); }

TEST(PathUtils, AppendExtensionAndFileName) {
    const struct {
        const char16_t *path, *more, *joined;
    } appends[] = {{u"a", u"b", u"a/b"},       {u"a/", u"b", u"a/b"},      {u"a", u"/b", u"a/b"},
                   {u"a\\", u"\\b/c", u"a\\b/c"}, {u"", u"b", u"b"},       {u"a", u"", u"a"},
                   {u"/", u"Config.xml", u"/Config.xml"}};
    for (const auto& c : appends) {
        // PathAppend changes its first argument in place, so each row works on its own copy.
        CString path = c.path;
        EXPECT_TRUE(PathAppend(path, c.more));
        EXPECT_EQ(path, c.joined) << CString(c.path).ToUtf8() << " + " << CString(c.more).ToUtf8();
    }
    // The extension starts at the last dot of the last component, so the dot in dir.v2/file does
    // not count, and archive.tar.gz gives only .gz. A blank after the dot means no extension. A
    // separator at the very end does not start a new name, so folder/ is its own file name, while
    // a drive colon does end the part before it.
    const struct {
        const char16_t *path, *extension, *name;
    } parts[] = {{u"dir/file.swf", u".swf", u"file.swf"},     {u"dir.v2/file", u"", u"file"},
                 {u"a\\b\\Config.XML", u".XML", u"Config.XML"}, {u"archive.tar.gz", u".gz", u"archive.tar.gz"},
                 {u"name. txt", u"", u"name. txt"},           {u"folder/", u"", u"folder/"},
                 {u"", u"", u""},                              {u".hidden", u".hidden", u".hidden"},
                 {u"C:file.xml", u".xml", u"file.xml"}};
    for (const auto& c : parts) {
        EXPECT_EQ(PathFindExtension(c.path), c.extension) << CString(c.path).ToUtf8();
        EXPECT_EQ(PathFindFileName(c.path), c.name) << CString(c.path).ToUtf8();
    }
}

TEST(PathUtils, IsDirectory) {
    TempFolder t;
    t.Write("f.txt", "x");
    EXPECT_TRUE(PathIsDirectory(U16(t.Path())));
    EXPECT_FALSE(PathIsDirectory(U16(t / "f.txt")));
    EXPECT_FALSE(PathIsDirectory(U16(t / "none")));
    // An empty path is not taken for the current folder.
    EXPECT_FALSE(PathIsDirectory(CString()));
}


// Builds a new package tree for each test and finds out what the host file system can do, so that
// cases it cannot express are skipped instead of failing.
class PathResolveTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.Write("pkg/Config.xml", "c");
        root.Write("pkg/Resources/Dynamic/Page.HTML", "p");
        root.Write("pkg/Resources/Static/logo.png", "l");
        // These three names differ only in case. They test which one is picked when several match,
        // and also reveal whether the file system keeps them apart.
        root.Write("pkg/Resources/Static/Both.txt", "upper");
        root.Write("pkg/Resources/Static/both.txt", "lower");
        root.Write("pkg/Resources/Static/BOTH.txt", "caps");
        // This file lies beside pkg, not in it, so a name that reaches it has left the package.
        root.Write("secret.txt", "s");
        // Where links cannot be made, or names differing in case are one file
        // (Windows), the cases that need them are left out.
        links = MakeSymlink(root / "secret.txt", root / "pkg/Resources/leak.txt") &&
                MakeSymlink(root.Path(), root / "pkg/Resources/up") &&
                MakeSymlink(root / "pkg/Resources/Static", root / "pkg/Resources/inside") &&
                MakeSymlink(root / "pkg/none.txt", root / "pkg/dangling.txt");
        // Where case is ignored, the three writes above hit one file and the last one, "caps", is
        // what is read here.
        caseSensitive = TempFolder::ReadFile(root / "pkg/Resources/Static/Both.txt") == "upper";
    }
    std::string Pkg() const { return root / "pkg"; }

    // A path as UTF-8 for comparing and showing. The resolver joins with the
    // system's separator ('\\' under Windows), and where the file system ignores
    // case a name found as spelt keeps its spelling; the expectations are written
    // with '/' and the spelling on disk.
    std::string Shown(CString path) const {
#ifdef _WIN32
        path.Replace(u'\\', u'/');
#endif
        // Callers pass both the result and the expectation through this function, so lowering the
        // case where it carries no meaning keeps the comparison fair.
        if (!caseSensitive) path.MakeLower();
        return path.ToUtf8();
    }

    enum class Needs { nothing, links, caseSensitive };
    // A case that needs nothing runs everywhere; the other two depend on what SetUp found.
    bool Has(Needs needs) const {
        return needs == Needs::nothing || (needs == Needs::links ? links : caseSensitive);
    }

    TempFolder root;
    // True only when all four links were made: the chain stops at the first failure, and the cases
    // that need links are then skipped together.
    bool links = false;
    bool caseSensitive = false;
};

TEST_F(PathResolveTest, NamesResolveWithoutRegardToCase) {
    // With no exact match the candidates are compared by bytes: for bOTH.txt these are BOTH, Both
    // and both, and BOTH wins because 'O' (0x4F) sorts before 'o' (0x6F). The link up leads to the
    // folder above pkg, so up/pkg/config.xml leaves and returns; it is accepted because it ends
    // inside, and the result keeps the link in its path. A file used as a folder and a link to
    // nothing both count as missing.
    const struct {
        const char* relative;
        const char* onDisk; // under pkg/, "" when missing
        Needs needs = Needs::nothing;
    } cases[] = {
        {"Config.xml", "Config.xml"},
        {"config.XML", "Config.xml"},
        {"resources/dynamic/page.html", "Resources/Dynamic/Page.HTML"},
        {"RESOURCES\\STATIC\\LOGO.PNG", "Resources/Static/logo.png"},
        {"Resources//Static/./logo.png", "Resources/Static/logo.png"},
        {"Resources/Dynamic/../Static/logo.png", "Resources/Static/logo.png"},
        {"Resources/Static/both.txt", "Resources/Static/both.txt", Needs::caseSensitive}, // the exact spelling first
        {"Resources/Static/bOTH.txt", "Resources/Static/BOTH.txt", Needs::caseSensitive}, // else the first in byte order
        {"Resources/inside/logo.png", "Resources/inside/logo.png", Needs::links}, // a link that stays inside
        {"resources/UP/pkg/config.xml", "Resources/up/pkg/Config.xml", Needs::links}, // out and back in
        {"Resources/Static", "Resources/Static"},
        {"Resources/Static/none.png", ""},
        {"Resources/up/none.txt", "", Needs::links},
        {"Config.xml/x", ""},
        {"dangling.txt", "", Needs::links},
    };
    for (const auto& c : cases) {
        if (!Has(c.needs)) continue;
        SCOPED_TRACE(c.relative);
        // Starts with old text so that a missing name is seen to clear the output, not merely
        // leave it alone.
        CString resolved = u"stale";
        const PathResolve r = PathResolveInRoot(U16(Pkg()), U16(c.relative), resolved);
        if (*c.onDisk) {
            EXPECT_EQ(r, PathResolve::found);
            EXPECT_EQ(Shown(resolved), Shown(U16(Pkg() + "/" + c.onDisk)));
        } else {
            EXPECT_EQ(r, PathResolve::missing);
            EXPECT_TRUE(resolved.IsEmpty());
        }
    }
}

TEST_F(PathResolveTest, NamesThatLeaveThePackageAreRefused) {
    // Several kinds of escape are covered: climbing with .. under either separator, absolute and
    // network paths, any colon (drive or stream), and links that lead out. The empty name, ./. and
    // a/.. come down to the package folder itself and are refused too, although a folder below it,
    // such as Resources/Static, can be found.
    const char* const refused[] = {"",
                                   "..",
                                   "../secret.txt",
                                   "Resources/../../secret.txt",
                                   "..\\secret.txt",
                                   "/etc/passwd",
                                   "\\Windows\\win.ini",
                                   "\\\\server\\share\\x",
                                   "C:/x.txt",
                                   "C:x.txt",
                                   "Resources/file.txt:stream",
                                   "Resources/leak.txt",
                                   "Resources/up/secret.txt",
                                   "./.",
                                   "a/.."};
    for (const char* relative : refused) {
        const std::string_view name(relative);
        // Only these two entries rest on links; the rest must be refused on every system.
        if (!links && (name == "Resources/leak.txt" || name == "Resources/up/secret.txt")) continue;
        CString resolved;
        EXPECT_EQ(PathResolveInRoot(U16(Pkg()), U16(relative), resolved), PathResolve::refused) << relative;
        // Writing must refuse the same names as reading. Both calls share one output, which has to
        // be empty after them.
        EXPECT_EQ(PathResolveForWrite(U16(Pkg()), U16(relative), resolved), PathResolve::refused) << relative;
        EXPECT_TRUE(resolved.IsEmpty());
    }
    CString resolved;
    // A root that does not exist gives missing, not refused: the name itself is harmless, there is
    // just nothing to find.
    EXPECT_EQ(PathResolveInRoot(U16(root / "nowhere"), u"x", resolved), PathResolve::missing);
}

TEST_F(PathResolveTest, WritingCreatesTheFoldersOnTheWay) {
    CString resolved;
    // The existing part is matched without regard to case, so resources lands in Resources, while
    // New and Deeper are created as spelt. Only the folders are made; creating out.txt is left to
    // the caller.
    ASSERT_EQ(PathResolveForWrite(U16(Pkg()), u"resources/New/Deeper/out.txt", resolved), PathResolve::found);
    EXPECT_EQ(Shown(resolved), Shown(U16(Pkg() + "/Resources/New/Deeper/out.txt")));
    EXPECT_TRUE(std::filesystem::is_directory(Pkg() + "/Resources/New/Deeper"));
    EXPECT_FALSE(std::filesystem::exists(Pkg() + "/Resources/New/Deeper/out.txt"));
    // An existing file gives its spelling on disk. Otherwise a write to config.xml would put a
    // second file beside Config.xml where case matters.
    ASSERT_EQ(PathResolveForWrite(U16(Pkg()), u"config.xml", resolved), PathResolve::found);
    EXPECT_EQ(Shown(resolved), Shown(U16(Pkg() + "/Config.xml")));
    // An existing folder cannot be the target of a file write. The result is missing, not refused,
    // because the name stays inside the package.
    EXPECT_EQ(PathResolveForWrite(U16(Pkg()), u"Resources/Static", resolved), PathResolve::missing);
    // With the last argument true the final component is made a folder as well, here from a name
    // that ends in a separator.
    ASSERT_EQ(PathResolveForWrite(U16(Pkg()), u"Made/Here/", resolved, true), PathResolve::found);
    EXPECT_TRUE(std::filesystem::is_directory(Pkg() + "/Made/Here"));
    EXPECT_EQ(PathResolveForWrite(U16(Pkg()), u"Config.xml/x", resolved), PathResolve::missing);
    // Nothing is created through a link that leads out.
    if (!links) return;
    // The link up points at the parent of pkg, so following it would create made there. The check
    // on disk shows that the refusal comes before any folder is created.
    EXPECT_EQ(PathResolveForWrite(U16(Pkg()), u"Resources/up/made/x.txt", resolved), PathResolve::refused);
    EXPECT_FALSE(std::filesystem::exists(root / "made"));
}

} // namespace
