// Package loading: the example package from its folder and zipped, every result code of
// both loaders, names confined to the package, whole and verified entries.
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <functional>
#include <string>

#include "kel/CKelControl.h"
#include "tests/support/HostProcess.h"
#include "tests/support/KelTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::string_literals;

// Loads packages from folders and zip archives and checks the result code, the message and what
// the package holds afterwards. The example tests compare both loaders on the same content. The
// table tests build a small package per case in a temporary folder: RunZipCases writes an archive
// from the case's build function, while FolderPackages writes a default Config.xml and then lets
// the case change the files. Descriptor supplies the XML around the contents under test, so a case
// states only what matters to it.
CString U(const std::string& s) { return CString::FromUtf8(s); }

// Where the count is not available it reads as 0 both before and after a load, and the comparison
// in RunZipCases then holds.
int OpenDescriptors() { return OpenDescriptorCount().value_or(0); }

// A current-form descriptor with one output holding the given contents.
std::string Descriptor(const std::string& contents) {
    // Empty contents give an output without contents, which is still a valid descriptor. The name
    // "P" is what AFailedLoadKeepsWhatWasRead looks for.
    return "<control version=\"1\"><info><name>P</name></info><outputs><output id=\"o\">" + contents +
           "</output></outputs></control>";
}

TEST(LoadPackageTest, ExampleFolderPackage) {
    CKelControl package;
    ASSERT_EQ(package.LoadFromFolder(U(ExamplePath("kel/RatingStars"))), kelLoaded);
    // The kind tells how a package was loaded: 0 from a folder, 1 from a legacy zip, 2 from a zip
    // with Config.xml at its root.
    EXPECT_EQ(package.m_kind, 0);
    EXPECT_EQ(package.m_name, u"RatingStars");
    EXPECT_EQ(package.m_company, u"Northwind Surveys");
    ASSERT_EQ(package.m_outputs.size(), 2u);
    EXPECT_EQ(package.m_defaultOutput, 0);
    EXPECT_EQ(package.m_outputs[1]->m_condition, u"Browser.Support(\"javascript\") = 0");
    EXPECT_EQ(package.m_categories.size(), 3u); // two of its own and Default
    EXPECT_EQ(package.m_properties.size(), 5u);
    // The inserted texts: dynamic css, javascript and text, html of any mode.
    EXPECT_EQ(package.m_dynamicTexts.size(), 4u);
    // The template marks are still in the texts: loading stores them as read and leaves expansion
    // to a later step.
    EXPECT_NE(package.GetResourceText(kelModeDynamic, u"panel.html").Find(u"{% NEXT i %}"), -1);
    EXPECT_NE(package.GetResourceText(kelModeDynamic, u"stars.css").Find(u"!!CurrentKEL"), -1);
    EXPECT_NE(package.GetResourceText(kelModeDynamic, u"plain.txt").Find(u"??RESPONSENO??"), -1);
    EXPECT_EQ(package.m_staticTexts.size(), 1u); // legend.html; the image is only linked
    EXPECT_TRUE(package.m_shareTexts.empty());   // share javascript is linked, not read
}

TEST(LoadPackageTest, ExampleZippedReadsWhatTheFolderReads) {
    TempFolder temp;
    temp.Write("stars.zip", ZipOfFolder(ExamplePath("kel/RatingStars")).Build());
    CKelControl zipped, folder;
    CString message;
    ASSERT_EQ(zipped.LoadFromZip(U(temp / "stars.zip"), message), kelLoaded) << message.ToUtf8();
    ASSERT_EQ(folder.LoadFromFolder(U(ExamplePath("kel/RatingStars"))), kelLoaded);
    EXPECT_EQ(zipped.m_kind, 2);
    EXPECT_TRUE(message.IsEmpty());
    // Whole tables are compared, so a text that only one of the loaders reads fails the test as
    // well as one that is decoded differently.
    EXPECT_EQ(zipped.m_dynamicTexts, folder.m_dynamicTexts);
    EXPECT_EQ(zipped.m_staticTexts, folder.m_staticTexts);
    EXPECT_EQ(zipped.m_shareTexts, folder.m_shareTexts);
    // Only the legacy form records its archive name; compare ExampleLegacyZip, which expects
    // "Gauge.zip".
    EXPECT_TRUE(zipped.m_zipFileName.IsEmpty());
}

TEST(LoadPackageTest, ExampleLegacyZip) {
    TempFolder temp;
    temp.Write("Gauge.zip", ZipOfFolder(ExamplePath("kel-legacy/Gauge")).Build());
    CKelControl package;
    CString message;
    ASSERT_EQ(package.LoadFromZip(U(temp / "Gauge.zip"), message), kelLoaded);
    EXPECT_EQ(package.m_kind, 1);
    // The file name alone is kept, without the temporary folder it was loaded from.
    EXPECT_EQ(package.m_zipFileName, u"Gauge.zip");
    EXPECT_EQ(package.m_legacyId, u"GAUGE-01");
    EXPECT_EQ(package.m_properties.size(), 4u);
    EXPECT_EQ(package.m_properties[0]->m_type, kelPropertyColor);
    // A legacy package has properties but no outputs, so code that picks an output must cope with
    // an empty list.
    EXPECT_TRUE(package.m_outputs.empty());
}

// One zip case: the archive, the result, and the message when one is expected.
struct ZipCase {
    const char* what;
    // Receives an empty writer and adds the entries; it can also falsify header fields of the
    // entry that Add returns.
    std::function<void(ZipTestWriter&)> build;
    int result;
    // Compared in every case, so the default requires the loader to leave the message empty, also
    // for failures other than a missing resource.
    const char* message = "";
    int kind = -1; // checked when not -1
};

// No mode is given, which means dynamic: the file is expected at resources/dynamic/panel.html.
const std::string kPanel = "<content fileName=\"panel.html\" type=\"html\"/>";

void RunZipCases(const std::vector<ZipCase>& cases) {
    for (const ZipCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        ZipTestWriter zip;
        c.build(zip);
        temp.Write("p.zip", zip.Build());
        // Counted after the archive is written, so that only the load can change the number.
        const int before = OpenDescriptors();
        CKelControl package;
        CString message;
        // EXPECT lets the remaining cases run after a mismatch; SCOPED_TRACE names the case that
        // failed.
        EXPECT_EQ(package.LoadFromZip(U(temp / "p.zip"), message), c.result);
        EXPECT_EQ(message.ToUtf8(), c.message);
        if (c.kind != -1) {
            EXPECT_EQ(package.m_kind, c.kind);
        }
        // The package is still alive here, so the load itself must have closed the archive and not
        // the package's destructor.
        EXPECT_EQ(OpenDescriptors(), before); // closed on every way out
    }
}

TEST(LoadPackageTest, ZipDescriptorAndLayout) {
    // A descriptor entry that cannot be read whole and verified counts as absent and gives
    // kelNoDescriptor; kelDescriptorRejected is for text that was read but is not an acceptable
    // descriptor. The size case states (16 << 20) + 1 = 16777217 bytes, one more than 16 MiB,
    // although the real text is short, so the header alone decides.
    RunZipCases({
        {"Config.xml between two other descriptors",
         [](ZipTestWriter& z) {
             z.Add("a.xml", "<x/>");
             z.Add("Config.xml", Descriptor(""));
             z.Add("b.xml", "<y/>");
         },
         kelLoaded, "", 2},
        {"Config.xml in other letter cases", [](ZipTestWriter& z) { z.Add("CONFIG.XML", Descriptor("")); }, kelLoaded,
         "", 2},
        {"Config.xml only in a folder: the legacy form, which needs a movie",
         [](ZipTestWriter& z) { z.Add("pkg/Config.xml", "<control/>"); }, kelFileMissing, "", 1},
        {"legacy with its movie", [](ZipTestWriter& z) {
             z.Add("g.xml", "<control><info><name>G</name></info></control>");
             // The movie is found although its name is in capitals.
             z.Add("G.SWF", "FWS", 0);
         },
         kelLoaded, "", 1},
        {"legacy with an empty descriptor", [](ZipTestWriter& z) {
             // An empty legacy descriptor is reported as a missing file, while one with text that
             // is not XML, as in the next case, is rejected.
             z.Add("g.xml", "");
             z.Add("g.swf", "FWS");
         },
         kelFileMissing},
        {"legacy descriptor that is not XML", [](ZipTestWriter& z) {
             z.Add("g.xml", "not xml");
             z.Add("g.swf", "FWS");
         },
         kelDescriptorRejected},
        {"no descriptor", [](ZipTestWriter& z) { z.Add("readme.txt", "hello"); }, kelNoDescriptor},
        {"descriptor rejected", [](ZipTestWriter& z) { z.Add("Config.xml", "<other/>"); }, kelDescriptorRejected},
        {"descriptor with a wrong CRC-32", [](ZipTestWriter& z) { z.Add("Config.xml", Descriptor("")).crc = 1234; },
         kelNoDescriptor},
        {"descriptor shorter than its header says",
         [](ZipTestWriter& z) {
             // The entry holds only the first 20 bytes of the descriptor while its header still
             // states the full length.
             ZipTestEntry& e = z.Add("Config.xml", Descriptor(""), 0);
             e.rawData = Descriptor("").substr(0, 20);
         },
         kelNoDescriptor},
        {"descriptor larger than 16 MiB by its header",
         [](ZipTestWriter& z) { z.Add("Config.xml", Descriptor("")).uncompressedSize = (16 << 20) + 1; },
         kelNoDescriptor},
        {"encrypted descriptor", [](ZipTestWriter& z) { z.Add("Config.xml", Descriptor("")).flags = 1; },
         kelNoDescriptor},
        {"an unrelated encrypted entry does not stop the listing",
         [](ZipTestWriter& z) {
             // Bit 0 of the flags marks an entry as encrypted. It may matter only for entries that
             // are read, so listing the archive has to pass over this one.
             z.Add("secret.bin", "x").flags = 1;
             z.Add("Config.xml", Descriptor(""));
         },
         kelLoaded},
        {"UTF-8 mark dropped, the rest read as ANSI",
         [](ZipTestWriter& z) { z.Add("Config.xml", "\xEF\xBB\xBF" + Descriptor("")); }, kelLoaded},
        {"UTF-16 descriptor of odd length",
         [](ZipTestWriter& z) { z.Add("Config.xml", "\xFF\xFE" + CString::FromUtf8(Descriptor("")).ToUtf16LE() + "!"); },
         kelLoaded},
        {"data before the archive, a comment and data descriptors",
         [](ZipTestWriter& z) {
             // The leading bytes move the whole archive away from the start of the file, and the
             // comment puts 1000 bytes behind the end record, so that record has to be searched
             // for.
             z.prefix = std::string(3000, 'S');
             z.comment = std::string(1000, 'c');
             // Flag 8 means that the CRC-32 and the sizes follow the data, so the local header
             // cannot be relied on for them.
             z.Add("Config.xml", Descriptor(kPanel)).flags = 8;
             z.Add("resources/dynamic/panel.html", "<p>hi</p>", 0).flags = 8;
         },
         kelLoaded},
    });
}

TEST(LoadPackageTest, ZipResourceFiles) {
    RunZipCases({
        {"a share file that lies in the static folder",
         [](ZipTestWriter& z) {
             // The mode fixes the folder. A share file is looked for in resources/share only, and
             // the copy under static does not count.
             z.Add("Config.xml", Descriptor("<content fileName=\"x.css\" mode=\"share\" type=\"css\"/>"));
             z.Add("resources/static/x.css", "a{}");
         },
         kelFileMissing, "'resources/share/x.css' is missing"},
        {"the first missing file is named",
         [](ZipTestWriter& z) {
             // Both files are missing; the message names a.png because it comes first in the
             // descriptor.
             z.Add("Config.xml", Descriptor("<content fileName=\"a.png\" type=\"image\"/><content fileName=\"b.png\" type=\"image\"/>"));
         },
         kelFileMissing, "'resources/dynamic/a.png' is missing"},
        {"entry names and file names match without regard to case, '\\' as '/'",
         [](ZipTestWriter& z) {
             // The descriptor and the entry differ in case and both use '\\', yet they meet as
             // resources/dynamic/sub/panel.html.
             z.Add("Config.xml", Descriptor("<content fileName=\"Sub\\Panel.HTML\" type=\"html\"/>"));
             z.Add("Resources\\Dynamic\\sub\\panel.html", "<p/>");
         },
         kelLoaded},
        {"a name that climbs out is missing even when the entry exists",
         [](ZipTestWriter& z) {
             z.Add("Config.xml", Descriptor("<content fileName=\"../../Config.xml\" type=\"image\"/>"));
             // The entry carries exactly the name that is asked for, so the refusal comes from the
             // check of the name and not from a failed search.
             z.Add("resources/dynamic/../../Config.xml", "x");
         },
         kelFileMissing, "'resources/dynamic/../../Config.xml' is missing"},
        {"an absolute name is missing",
         [](ZipTestWriter& z) { z.Add("Config.xml", Descriptor("<content fileName=\"/etc/passwd\" type=\"image\"/>")); },
         kelFileMissing, "'resources/dynamic//etc/passwd' is missing"},
        {"a resource text with a wrong CRC-32",
         [](ZipTestWriter& z) {
             z.Add("Config.xml", Descriptor(kPanel));
             z.Add("resources/dynamic/panel.html", "<p>hi</p>").crc = 7;
         },
         kelResourceUnreadable},
        {"a resource text cut short by a zero byte",
         [](ZipTestWriter& z) {
             z.Add("Config.xml", Descriptor(kPanel));
             // The text would end after "<p>", 3 of 204 bytes. Such a file is refused instead of
             // being kept in part.
             z.Add("resources/dynamic/panel.html", "<p>" + std::string(1, '\0') + std::string(200, 'x'));
         },
         kelResourceUnreadable},
        {"a resource text larger than 64 MiB by its header",
         [](ZipTestWriter& z) {
             z.Add("Config.xml", Descriptor(kPanel));
             // The header states 67108865 bytes, one more than 64 MiB; the four real bytes do not
             // help.
             z.Add("resources/dynamic/panel.html", "<p/>").uncompressedSize = (64 << 20) + 1;
         },
         kelResourceUnreadable},
        {"a damaged deflated resource text",
         [](ZipTestWriter& z) {
             z.Add("Config.xml", Descriptor(kPanel));
             // The replaced bytes are no valid deflate stream, so unpacking fails.
             z.Add("resources/dynamic/panel.html", std::string(5000, 'p')).rawData = std::string(40, '\xFF');
         },
         kelResourceUnreadable},
        {"resource texts that together pass 256 MiB of text",
         [](ZipTestWriter& z) {
             std::string contents;
             // Each file has 45 MiB of characters and stays below the limit for one file. As
             // UTF-16 text each takes 90 MiB, so two make 180 MiB and the third brings the sum to
             // 270 MiB, past 256.
             for (int k = 0; k < 3; ++k) {
                 const std::string name = "big" + std::to_string(k) + ".css";
                 contents += "<content fileName=\"" + name + "\" type=\"css\"/>";
                 z.Add("resources/dynamic/" + name, std::string(45u << 20, 'x'));
             }
             z.Add("Config.xml", Descriptor(contents));
         },
         kelResourceUnreadable},
        {"a missing file outranks an unreadable one",
         [](ZipTestWriter& z) {
             // The unreadable panel.html comes first in the descriptor, yet b.png is reported: the
             // presence of all files is settled before a text is read.
             z.Add("Config.xml", Descriptor(kPanel + "<content fileName=\"b.png\" type=\"image\"/>"));
             z.Add("resources/dynamic/panel.html", "<p/>").crc = 7;
         },
         kelFileMissing, "'resources/dynamic/b.png' is missing"},
    });
}

TEST(LoadPackageTest, ZipThatCannotBeOpened) {
    TempFolder temp;
    temp.Write("text.zip", "this is no archive at all");
    // A file that is no archive, a path that does not exist and a folder all give the same result
    // code.
    std::vector<std::string> paths = {temp / "text.zip", temp / "none.zip", temp.Path()};
    if (HasFifos()) {
        ASSERT_TRUE(MakeFifo(temp / "fifo.zip")); // no writer: the open must not wait for one
        paths.push_back(temp / "fifo.zip");
    }
    CKelControl package;
    CString message;
    for (const std::string& path : paths)
        EXPECT_EQ(package.LoadFromZip(U(path), message), kelArchiveNotOpened) << path;
    // The same package went through all the failed attempts and still has the kind set by its
    // constructor.
    EXPECT_EQ(package.m_kind, 0);
}

TEST(LoadPackageTest, ZipResourceTextsAreKeptByMode) {
    TempFolder temp;
    ZipTestWriter zip;
    // The four contents cover what is kept and what is not: css and text without a mode are
    // dynamic, html is read in any mode, and static css is only linked.
    zip.Add("Config.xml", Descriptor("<content fileName=\"a.css\" type=\"css\"/>"
                                     "<content fileName=\"s.css\" mode=\"static\" type=\"css\"/>"
                                     "<content fileName=\"h.html\" mode=\"share\" type=\"html\"/>"
                                     "<content fileName=\"t.txt\" type=\"text\"/>"));
    // With its mark the text is read as UTF-8, so the bytes C3 A9 become one é. The literal is
    // split because the following "a" would otherwise be taken as part of the hex escape.
    zip.Add("resources/dynamic/a.css", "\xEF\xBB\xBF" "a{content:'\xC3\xA9'}");
    zip.Add("resources/static/s.css", "s{}");
    // The s suffix keeps the zero bytes of the UTF-16 text; as a plain literal the string would
    // end at the first of them.
    zip.Add("resources/share/h.html", "\xFF\xFE<\0p\0>\0"s, 0);
    // Without a mark the text is read as ANSI, where the byte E9 is é.
    zip.Add("resources/dynamic/t.txt", "caf\xE9");
    temp.Write("p.zip", zip.Build());
    CKelControl package;
    CString message;
    ASSERT_EQ(package.LoadFromZip(U(temp / "p.zip"), message), kelLoaded);
    EXPECT_EQ(package.GetResourceText(kelModeDynamic, u"A.CSS"), u"a{content:'é'}");
    EXPECT_EQ(package.GetResourceText(kelModeShare, u"h.html"), u"<p>");
    EXPECT_EQ(package.GetResourceText(kelModeDynamic, u"t.txt"), u"café");
    EXPECT_TRUE(package.m_staticTexts.empty()); // static css is linked
}

// A folder package from files; each case changes what it needs.
struct FolderCase {
    const char* what;
    std::string contents;
    // Runs after the default Config.xml is written, so it can replace or remove that file. Null
    // means that the case needs no further files.
    std::function<void(const TempFolder&)> files;
    int result;
};

TEST(LoadPackageTest, FolderPackages) {
    const std::vector<FolderCase> cases = {
        {"every component found without regard to case", "<content fileName=\"Sub\\Panel.html\" type=\"html\"/>",
         [](const TempFolder& f) {
             f.Write("p/config.XML", Descriptor("<content fileName=\"Sub\\Panel.html\" type=\"html\"/>"));
             f.Write("p/resources/DYNAMIC/sub/panel.HTML", "<p/>");
         },
         kelLoaded},
        {"no Config.xml", "", [](const TempFolder& f) {
             std::filesystem::remove(f / "p/Config.xml");
             // An XML file with another name is not taken in place of Config.xml.
             f.Write("p/Other.xml", "<control/>");
         }, kelFileMissing},
        {"Config.xml in UTF-16 without its mark", "",
         [](const TempFolder& f) { f.Write("p/Config.xml", CString::FromUtf8(Descriptor("")).ToUtf16LE()); },
         kelFileMissing},
        {"Config.xml in UTF-8 with its mark", "", nullptr, kelLoaded},
        {"Config.xml rejected", "", [](const TempFolder& f) { f.Write("p/Config.xml", "<other/>"); },
         kelDescriptorRejected},
        {"static html without its file", "<content fileName=\"l.html\" mode=\"static\" type=\"html\"/>", nullptr,
         kelResourceUnreadable},
        {"dynamic javascript without its file", "<content fileName=\"a.js\" type=\"javascript\"/>", nullptr,
         kelResourceUnreadable},
        {"linked contents need no file",
         "<content fileName=\"a.png\" type=\"image\"/><content fileName=\"s.css\" mode=\"share\" type=\"css\"/>"
         "<content fileName=\"../../x.png\" mode=\"static\" type=\"image\"/>",
         nullptr, kelLoaded},
        {"a read text that climbs out", "<content fileName=\"../../../secret.txt\" type=\"text\"/>",
         [](const TempFolder& f) { f.Write("secret.txt", "secret"); }, kelResourceUnreadable},
        {"a read text by absolute path", "<content fileName=\"/etc/hostname\" type=\"text\"/>", nullptr,
         kelResourceUnreadable},
        {"a read text through a link that leaves the package", "<content fileName=\"out.txt\" type=\"text\"/>",
         [](const TempFolder& f) {
             // The file lies beside the package folder p, outside it. The link has a harmless name
             // within the package, so the loader must judge where it leads.
             f.Write("secret.txt", "secret");
             std::filesystem::create_directories(f / "p/Resources/Dynamic");
             MakeSymlink(f / "secret.txt", f / "p/Resources/Dynamic/out.txt"); // else out.txt is missing
         },
         kelResourceUnreadable},
        {"a read text cut short by a zero byte", "<content fileName=\"t.txt\" type=\"text\"/>",
         [](const TempFolder& f) { f.Write("p/Resources/Dynamic/t.txt", "ab" + std::string(1, '\0') + std::string(100, 'c')); },
         kelResourceUnreadable},
        {"a read text that is a fifo, which would block the open", "<content fileName=\"t.txt\" type=\"text\"/>",
         [](const TempFolder& f) {
             std::filesystem::create_directories(f / "p/Resources/Dynamic");
             // Where there are no fifos, a folder of that name stands in: as unreadable.
             if (HasFifos()) ASSERT_TRUE(MakeFifo(f / "p/Resources/Dynamic/t.txt"));
             else std::filesystem::create_directories(f / "p/Resources/Dynamic/t.txt");
         },
         kelResourceUnreadable},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        // The default descriptor starts with the UTF-8 mark, which is why the case about that mark
        // needs no files of its own.
        temp.Write("p/Config.xml", "\xEF\xBB\xBF" + Descriptor(c.contents));
        if (c.files) c.files(temp);
        CKelControl package;
        EXPECT_EQ(package.LoadFromFolder(U(temp / "p")), c.result);
        // Holds for failed loads too: the kind is 0 whether or not the folder could be read.
        EXPECT_EQ(package.m_kind, 0);
    }
}

TEST(LoadPackageTest, AFailedLoadKeepsWhatWasRead) {
    TempFolder temp;
    // a.css is written below and b.css is not, so the load gets through the first text and fails
    // at the second.
    temp.Write("p/Config.xml", Descriptor("<content fileName=\"a.css\" type=\"css\"/><content fileName=\"b.css\" type=\"css\"/>"));
    temp.Write("p/Resources/Dynamic/a.css", "a{}");
    CKelControl package;
    ASSERT_EQ(package.LoadFromFolder(U(temp / "p")), kelResourceUnreadable);
    // A failed load does not clear the package, so its contents say nothing about success; callers
    // have to look at the result code.
    EXPECT_EQ(package.m_name, u"P");
    EXPECT_EQ(package.m_outputs.size(), 1u);
    EXPECT_EQ(package.GetResourceText(kelModeDynamic, u"a.css"), u"a{}");
    // One text can still be read on its own; any other mode fails.
    temp.Write("p/Resources/Dynamic/b.css", "b{}");
    // The text is added to the package already in memory, without reading the descriptor again,
    // and "B.css" finds the file b.css.
    EXPECT_TRUE(package.LoadResourceText(U(temp / "p"), kelModeDynamic, u"B.css"));
    EXPECT_EQ(package.GetResourceText(kelModeDynamic, u"b.css"), u"b{}");
    // 3 is just past the last mode, so the call fails even though b.css exists in the dynamic
    // folder.
    EXPECT_FALSE(package.LoadResourceText(U(temp / "p"), 3, u"b.css"));
}

} // namespace

namespace {

// The example package zipped by Debian's zip, as a package author would make it.
TEST(LoadPackageTest, ExampleZippedByTheZipTool) {
    // The test is skipped, not failed, on a machine without the tool.
    if (std::system("command -v zip >/dev/null 2>&1") != 0) GTEST_SKIP() << "zip is not installed";
    TempFolder temp;
    // Changing into the package folder first makes the entry names start at Config.xml and
    // Resources; a longer path would put Config.xml in a subfolder, which is the legacy form. The
    // -r option takes in subfolders and -X leaves out extra file attributes.
    const std::string command = "cd '" + ExamplePath("kel/RatingStars") + "' && zip -q -r -X '" +
                                (temp / "stars.zip") + "' Config.xml Resources";
    ASSERT_EQ(std::system(command.c_str()), 0);
    CKelControl zipped, folder;
    CString message;
    ASSERT_EQ(zipped.LoadFromZip(U(temp / "stars.zip"), message), kelLoaded) << message.ToUtf8();
    ASSERT_EQ(folder.LoadFromFolder(U(ExamplePath("kel/RatingStars"))), kelLoaded);
    // An archive made by another program, with its own compression and folder entries, must give
    // the same texts as the folder itself.
    EXPECT_EQ(zipped.m_dynamicTexts, folder.m_dynamicTexts);
    EXPECT_EQ(zipped.m_staticTexts, folder.m_staticTexts);
}

} // namespace
