// Zip package loading where the contents name entries out of archive order, or one
// entry twice: texts and names kept as in content order, and what a failure keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kel/CKelControl.h"
#include "tests/support/KelTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

std::string Css(const char* name) { return "<content fileName=\"" + std::string(name) + "\" type=\"css\"/>"; }

// Two outputs holding the given contents.
std::string TwoOutputs(const std::string& first, const std::string& second) {
    return "<control version=\"1\"><info><name>P</name></info><outputs><output id=\"o\">" + first +
           "</output><output id=\"p\">" + second + "</output></outputs></control>";
}

struct Kept {
    std::u16string name;
    std::u16string text;
};

std::vector<Kept> KeptTexts(const CKelControl& package) {
    std::vector<Kept> kept;
    for (const auto& [name, text] : package.m_dynamicTexts) kept.push_back({name.str(), text.str()});
    return kept;
}

void ExpectKept(const CKelControl& package, const std::vector<Kept>& expected) {
    const std::vector<Kept> kept = KeptTexts(package);
    ASSERT_EQ(kept.size(), expected.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].name, expected[i].name) << i;
        EXPECT_EQ(kept[i].text, expected[i].text) << i;
    }
}

void Load(ZipTestWriter& zip, CKelControl& package, KelLoadResult expected) {
    TempFolder temp;
    temp.Write("p.zip", zip.Build());
    CString message;
    EXPECT_EQ(package.LoadFromZip(CString::FromUtf8(temp / "p.zip"), message), expected) << message.ToUtf8();
}

TEST(ZipLoadOrderTest, ContentsOutOfArchiveOrderAndOneEntryTwice) {
    ZipTestWriter zip;
    zip.Add("resources/dynamic/a.css", "a{}");
    zip.Add("resources/dynamic/b.css", std::string(70000, 'b')); // larger than the one before it
    zip.Add("Config.xml", TwoOutputs(Css("c.css") + Css("A.CSS"), Css("a.css") + Css("b.css") + Css("c.css")));
    zip.Add("resources/dynamic/c.css", "\xEF\xBB\xBF" "c{content:'\xC3\xA9'}");
    CKelControl package;
    Load(zip, package, kelLoaded);
    // The first spelling of a name is the one kept, as contents are listed.
    ExpectKept(package, {{u"A.CSS", u"a{}"}, {u"b.css", std::u16string(70000, u'b')}, {u"c.css", u"c{content:'é'}"}});
}

TEST(ZipLoadOrderTest, AFailureKeepsTheTextsListedBeforeIt) {
    ZipTestWriter zip;
    zip.Add("Config.xml", TwoOutputs(Css("c.css") + Css("b.css"), Css("a.css")));
    zip.Add("resources/dynamic/a.css", "a{}");
    zip.Add("resources/dynamic/b.css", "b{}").crc = 7;
    zip.Add("resources/dynamic/c.css", "c{}");
    CKelControl package;
    Load(zip, package, kelResourceUnreadable);
    // a.css comes first in the archive but after the unreadable text in the contents.
    ExpectKept(package, {{u"c.css", u"c{}"}});
}

TEST(ZipLoadOrderTest, AnEntryNamedTwiceAndUnreadableFailsAtItsFirstMention) {
    ZipTestWriter zip;
    zip.Add("Config.xml", TwoOutputs(Css("a.css") + Css("b.css"), Css("B.css") + Css("c.css")));
    zip.Add("resources/dynamic/a.css", "a{}");
    std::string cut = "b"; // cut short by a zero byte
    cut += '\0';
    cut.append(100, 'x');
    zip.Add("resources/dynamic/b.css", cut);
    zip.Add("resources/dynamic/c.css", "c{}");
    CKelControl package;
    Load(zip, package, kelResourceUnreadable);
    ExpectKept(package, {{u"a.css", u"a{}"}});
}

} // namespace
