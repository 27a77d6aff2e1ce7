// The small records: languages, versions, revisions, question classes, media
// resources and GUIDs, with their readers and archive records.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>

#include "platform/CArchiveException.h"
#include "platform/CRuntimeClass.h"
#include "survey/CFiltre.h"
#include "survey/CGuid.h"
#include "survey/CLanguage.h"
#include "survey/CMediaResource.h"
#include "survey/CQuestionClass.h"
#include "survey/CQuestionnaire.h"
#include "survey/CRevision.h"
#include "survey/CVersion.h"
#include "survey/ModelClasses.h"
#include "tests/survey/RecordTestSupport.h"

namespace {

// Checks the survey model's small objects at their edges: exact archive bytes, loading into
// objects that already hold values, XML attributes that are missing or malformed, and lookups that
// fail. The record tests share one path: an object is stored at version 503 and its bytes
// compared, then loaded into another object at 402 or 503, and finally the shorter prefixes are
// loaded to show that a cut record ends in endOfFile. The questionnaire tests instead fill a
// CQuestionnaire and check which index, ID or pointer comes back, including what an output
// argument holds after a failed search.
TEST(SmallRecordsTest, LanguageNamesFromTheSystem) {
    struct Case {
        LCID lcid;
        const char16_t *abbreviation, *name;
    } cases[] = {
        {1036, u"FRA", u"French (France)"},
        {0x409, u"ENU", u"English (United States)"},
        {0xC0C, u"FRC", u"French (Canada)"},
        {0x1234, u"", u""},
        {0, u"", u""},
    };
    // For 0x1234 and 0 the system gives no name: both texts stay empty, yet the ID is kept as
    // passed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lcid);
        CLanguage language(c.lcid);
        EXPECT_EQ(language.ID, c.lcid);
        EXPECT_EQ(language.Abbreviation, CString(c.abbreviation));
        EXPECT_EQ(language.Name, CString(c.name));
        EXPECT_FALSE(language.Default);
    }
    // Created through its runtime class, the language has no LCID yet, so its ID is 0 and its name
    // empty.
    std::unique_ptr<CObject> created(RuntimeClassOf<CLanguage>()->CreateObject());
    auto* blank = dynamic_cast<CLanguage*>(created.get());
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->ID, 0u);
    EXPECT_TRUE(blank->Name.IsEmpty());
}

// The record is eight bytes: the ID, then Default as a 32-bit number. The name set by hand leaves
// no trace in them, since loading derives both names from the ID again.
TEST(SmallRecordsTest, LanguageRecordNamesItAgainOnLoading) {
    CLanguage language(0x40C);
    language.Default = true;
    language.Name = u"stored elsewhere";
    const std::string bytes = StoreRecord(language, 503);
    EXPECT_EQ(ToHexText(bytes), "0C 04 00 00 01 00 00 00");

    // Starts as another language, so ID, name and abbreviation must all be replaced. The flag is 7
    // here, which shows that a nonzero value other than 1 also loads as true.
    CLanguage back(0x409);
    EXPECT_TRUE(LoadRecord(back, HexBytes("0C 04 00 00 07 00 00 00"), 402));
    EXPECT_EQ(back.ID, 0x40Cu);
    EXPECT_EQ(back.Name, CString(u"French (France)"));
    EXPECT_EQ(back.Abbreviation, CString(u"FRA"));
    EXPECT_TRUE(back.Default);
    EXPECT_EQ(PrefixesNotEndOfFile<CLanguage>(bytes, 503), 0);
}

TEST(SmallRecordsTest, VersionAndQuestionClassRecords) {
    CVersion version;
    EXPECT_EQ(version.ID, 0);
    version.ID = 3;
    version.Name = u"v";
    version.Description = u"d\u00e9";
    const std::string v = StoreRecord(version, 503);
    // After the ID, each string is the mark FF FE FF, a length in characters and the UTF-16 units,
    // low byte first. The two-letter description thus has length 02 and takes four bytes.
    EXPECT_EQ(ToHexText(v), "03 00 00 00 FF FE FF 01 76 00 FF FE FF 02 64 00 E9 00");
    CVersion vBack;
    EXPECT_TRUE(LoadRecord(vBack, v, 402));
    EXPECT_EQ(vBack.Description, version.Description);
    // The 8-bit string form is read too.
    EXPECT_TRUE(LoadRecord(vBack, HexBytes("05 00 00 00 01 41 02 64 E9"), 503));
    // Without the mark, the first byte is the length of an 8-bit string: 01 41 is A, and the E9 in
    // 02 64 E9 loads as the same letter as U+00E9 above.
    EXPECT_EQ(vBack.ID, 5);
    EXPECT_EQ(vBack.Name, CString(u"A"));
    EXPECT_EQ(vBack.Description, version.Description);
    EXPECT_EQ(PrefixesNotEndOfFile<CVersion>(v, 503), 0);

    CQuestionClass qc;
    qc.Number = -2;
    qc.Text = u"";
    const std::string q = StoreRecord(qc, 503);
    // The number is signed and written low byte first, so -2 becomes FE FF FF FF.
    EXPECT_EQ(ToHexText(q), "FE FF FF FF FF FE FF 00");
    CQuestionClass qBack;
    EXPECT_TRUE(LoadRecord(qBack, q, 503));
    EXPECT_EQ(qBack.Number, -2);
    EXPECT_EQ(PrefixesNotEndOfFile<CQuestionClass>(q, 503), 0);
}

TEST(SmallRecordsTest, RevisionRecord) {
    CRevision rev;
    rev.Number = 1;
    rev.Text1 = u"a";
    rev.Date = COleDateTime(2.5);
    rev.List1 = {7};
    rev.List3 = {-1, 2};
    const std::string bytes = StoreRecord(rev, 503);
    // The bars follow the fields: number, two strings, date, three lists. The date is a 32-bit
    // status of 0 and then the double 2.5, whose high bytes are 04 40. A list is a 16-bit count
    // followed by 32-bit values, so {-1, 2} starts with 02 00.
    EXPECT_EQ(ToHexText(bytes), ToHexText(HexBytes("01 00 00 00 | FF FE FF 01 61 00 | FF FE FF 00 |"
                                                      " 00 00 00 00 00 00 00 00 00 00 04 40 |"
                                                      " 01 00 07 00 00 00 | 00 00 | 02 00 FF FF FF FF 02 00 00 00")));
    CRevision back;
    // Holds a value beforehand, to show that loading an empty list clears the old one instead of
    // adding to it.
    back.List2 = {9};
    EXPECT_TRUE(LoadRecord(back, bytes, 402));
    EXPECT_EQ(back.Text1, CString(u"a"));
    EXPECT_EQ(back.Date.m_dt, 2.5);
    EXPECT_EQ(back.List1, rev.List1);
    EXPECT_TRUE(back.List2.empty());
    EXPECT_EQ(back.List3, rev.List3);
    EXPECT_EQ(PrefixesNotEndOfFile<CRevision>(bytes, 503), 0);

    // A count far beyond the stream's bytes is refused before anything is sized.
    CRevision huge;
    // The first 26 bytes are the number (4), the strings (6 and 4) and the date (12), so the cut
    // falls just before the first list's count. FF FF announces a 32-bit count, here 0x0FFFFFFF,
    // with only one element behind it.
    std::string bad = bytes.substr(0, 26) + HexBytes("FF FF FF FF FF 0F 01 00 00 00");
    EXPECT_EQ(PrefixFailureOtherThanEndOfFile(huge, bad, 503), 0);
}

TEST(SmallRecordsTest, EveryRecordClassIsRegisteredUnderItsName) {
    RegisterModelClasses();
    const char16_t* names[] = {u"CFiltre", u"CLanguage", u"CMediaResource", u"CQuestionClass", u"CRevision",
                               u"CVersion"};
    std::set<const CRuntimeClass*> listed(ModelClassRecords().begin(), ModelClassRecords().end());
    for (const char16_t* name : names) {
        SCOPED_TRACE(CString(name).ToUtf8());
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->m_schema, 1u);
        EXPECT_TRUE(listed.count(cls));
        std::unique_ptr<CObject> ob(cls->CreateObject());
        // The object must report the very record it was created from, so that looking a class up
        // by name and asking an instance for its class agree.
        EXPECT_EQ(ob->GetRuntimeClass(), cls);
    }
}

TEST(SmallRecordsTest, ResourcesFromXml) {
    CQuestionnaire q;
    RootMarkup m(u"<Resources>"
                 u"<Resource ID='4' Name='logo' Type='2' Code='9' LanguageID='1036' Checksum='-5'>"
                 u"<InControl>i</InControl><Params>p</Params><Mime>image/gif</Mime><Path>a\\b.gif</Path>"
                 u"</Resource>"
                 u"<Other ID='99'/>"
                 u"<Resource Type='5' ID='x'><Path>kel\\pack</Path></Resource>"
                 u"<Resource ID='6' Type='70001'><Path>late</Path><Mime>m</Mime></Resource>"
                 u"</Resources>");
    // Each call adds the next Resource element to q, and the loop ends when none is left. The
    // Other element is passed over, which leaves three entries.
    while (CMediaResource::LoadFromXml(m.xml, q)) {
    }
    ASSERT_EQ(q.Resources.size(), 3u);
    auto at = [&](size_t i) { return static_cast<const CMediaResource*>(q.Resources[i]); };
    EXPECT_EQ(at(0)->ID, 4);
    EXPECT_EQ(at(0)->Name, CString(u"logo"));
    EXPECT_EQ(at(0)->Type, 2);
    EXPECT_EQ(at(0)->Code, 9);
    EXPECT_EQ(at(0)->LanguageID, 1036u);
    EXPECT_EQ(at(0)->Checksum, -5);
    EXPECT_EQ(at(0)->InControl, CString(u"i"));
    EXPECT_EQ(at(0)->Params, CString(u"p"));
    EXPECT_EQ(at(0)->Mime, CString(u"image/gif"));
    EXPECT_EQ(at(0)->Path, CString(u"a\\b.gif"));
    // A missing ID is 0, not the constructor's -1; a package resource comes without its package.
    EXPECT_EQ(at(1)->ID, 0);
    EXPECT_TRUE(at(1)->IsPackage());
    EXPECT_EQ(at(1)->Package, nullptr);
    // Children are read in a fixed order: Path placed before Mime is not seen.
    EXPECT_EQ(at(2)->Type, 4465);
    EXPECT_EQ(at(2)->Mime, CString(u"m"));
    EXPECT_TRUE(at(2)->Path.IsEmpty());
    EXPECT_EQ(CMediaResource().ID, -1);
}

TEST(SmallRecordsTest, ResourcePathsAndIndexes) {
    CQuestionnaire q;
    auto* file = new CMediaResource;
    file->Path = u"img\\a\\b.gif";
    auto* package = new CMediaResource;
    package->Type = CMediaResource::kPackageType;
    package->Path = u"pkg.kel";
    package->BasePath = u"Survey\\";
    EXPECT_EQ(q.AddResource(file), 0);
    EXPECT_EQ(q.AddResource(package), 1);
    // An entry of another class and a null entry hold their places in the list but give empty
    // texts, just like the indexes 4 and -1 outside it.
    q.Resources.push_back(new CObjet);
    q.Resources.push_back(nullptr);
    // A file's URL is the prefix and its path with the backslashes turned into slashes. A
    // package's URL is made from BasePath instead, while its path still comes from Path.
    struct Case {
        int index;
        const char16_t *url, *path;
    } cases[] = {
        {0, u"File:\\\\\\img/a/b.gif", u"img/a/b.gif"},
        {1, u"File:\\\\\\Survey/", u"pkg.kel"},
        {2, u"", u""},
        {3, u"", u""},
        {4, u"", u""},
        {-1, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(q.GetResourceUrl(c.index), CString(c.url));
        EXPECT_EQ(q.GetResourcePath(c.index), CString(c.path));
    }
}

// An exact language match is preferred, then a resource with language 0. Code 2 in 0x40C gives
// index 2, as index 1 is excluded; in 0x409 it falls back to index 3. Code 1 exists only in 0x409,
// so asking for 0x40C finds nothing.
TEST(SmallRecordsTest, FindResourceByCodeAndLanguage) {
    CQuestionnaire q;
    struct Res {
        int32_t code;
        LCID lcid;
        bool excluded;
    } resources[] = {{1, 0x409, false}, {2, 0x40C, true}, {2, 0x40C, false}, {2, 0, false}, {3, 0, false}};
    for (const Res& r : resources) {
        auto* res = new CMediaResource;
        res->Code = r.code;
        res->LanguageID = r.lcid;
        res->Excluded = r.excluded;
        q.AddResource(res);
    }
    struct Case {
        int32_t code;
        LCID lcid;
        int index; // -1 none
    } cases[] = {{1, 0x409, 0}, {1, 0x40C, -1}, {2, 0x40C, 2}, {2, 0x409, 3}, {3, 0x807, 4}, {4, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A value no search returns, to show that a failed search leaves the caller's index alone.
        int index = -7;
        EXPECT_EQ(q.FindResource(c.code, c.lcid, &index), c.index >= 0);
        EXPECT_EQ(index, c.index >= 0 ? c.index : -7);
    }
}

TEST(SmallRecordsTest, QuestionnaireTakesLanguagesVersionsAndRoutings) {
    CQuestionnaire q;
    auto* fr = new CLanguage(0x40C);
    fr->Default = true;
    q.AddLanguage(new CLanguage(0x409));
    // A language that is not marked as default does not become it merely by being first.
    EXPECT_EQ(q.DefaultLanguage, 0u);
    EXPECT_EQ(q.AddLanguage(fr), 1);
    EXPECT_EQ(q.DefaultLanguage, 0x40Cu);

    // A positive ID is kept and may raise the maximum; zero or a negative one is replaced by the
    // maximum plus one. So 0 gives 1, 7 stays, -3 gives 8, 2 stays without lowering the maximum,
    // and the last 0 gives 9.
    int32_t ids[] = {0, 7, -3, 2, 0};
    int32_t expected[] = {1, 7, 8, 2, 9};
    for (size_t i = 0; i < std::size(ids); ++i) {
        auto* v = new CVersion;
        v->ID = ids[i];
        EXPECT_EQ(q.AddVersion(v), static_cast<int>(i));
        EXPECT_EQ(v->ID, expected[i]);
    }
    EXPECT_EQ(q.MaxVersionID, 9);
    // At the top of the range the next number wraps round to INT32_MIN.
    q.MaxVersionID = INT32_MAX;
    auto* wrapped = new CVersion;
    q.AddVersion(wrapped);
    EXPECT_EQ(wrapped->ID, INT32_MIN);

    // ID 5 occurs twice, and the search must return the first in list order.
    for (int32_t id : {5, 6, 5}) {
        auto* r = new CFiltre;
        r->ID = id;
        q.Routings.push_back(r);
    }
    CFiltre* found = nullptr;
    EXPECT_TRUE(q.FindRoutingByID(5, &found));
    EXPECT_EQ(found, q.Routings[0]);
    EXPECT_FALSE(q.FindRoutingByID(4, &found));
}

// Counts its live instances: stands in for the package layer's class.
class FakePackage : public CObjet {
public:
    FakePackage() { ++s_live; }
    ~FakePackage() override { --s_live; }
    static int s_live;
};
int FakePackage::s_live = 0;

TEST(SmallRecordsTest, ResourceOwnsItsPackage) {
    {
        CMediaResource res;
        res.SetPackage(new FakePackage);
        // Replacing a package deletes the previous one, so one instance is left alive.
        auto* second = new FakePackage;
        res.SetPackage(second);
        EXPECT_EQ(FakePackage::s_live, 1);
        // Setting the same pointer again must not delete it, or the resource would hold a dead
        // object.
        res.SetPackage(second);
        EXPECT_EQ(FakePackage::s_live, 1);
        res.Data.assign(3, 0xAB);
    }
    EXPECT_EQ(FakePackage::s_live, 0);
}

TEST(SmallRecordsTest, GuidText) {
    const uint8_t tail[8] = {0x8A, 0xBC, 0x00, 0x01, 0x02, 0x03, 0xFE, 0xFF};
    const CGuid g(0x0123ABCDu, 0x00EF, 0xA0B0, tail);
    EXPECT_EQ(g.ToString(), CString(u"{0123ABCD-00EF-A0B0-8ABC-00010203FEFF}"));
    EXPECT_EQ(CGuid().ToString(), CString(u"{00000000-0000-0000-0000-000000000000}"));
    CGuid back;
    // Hex digits are accepted in either case, though ToString writes capitals.
    EXPECT_TRUE(back.FromString(u"{0123abcd-00ef-A0B0-8abc-00010203feff}"));
    EXPECT_TRUE(back == g);

    // Each text breaks the form in one way, such as a missing brace, a digit too few or too many,
    // or a misplaced hyphen. The plus sign matters because a general number parser could accept
    // it.
    const char16_t* refused[] = {
        u"", u"0123ABCD-00EF-A0B0-8ABC-00010203FEFF", u"{0123ABCD-00EF-A0B0-8ABC-00010203FEF}",
        u"{0123ABCD-00EF-A0B0-8ABC-00010203FEFFF}", u"{0123ABCD_00EF-A0B0-8ABC-00010203FEFF}",
        u"{0123ABCD-00EF-A0B0-8ABC-00010203FEFG}", u"(0123ABCD-00EF-A0B0-8ABC-00010203FEFF)",
        u"{0123ABCD-00EF-A0B08-ABC-00010203FEFF}", u"{+123ABCD-00EF-A0B0-8ABC-00010203FEFF}",
    };
    for (const char16_t* text : refused) {
        SCOPED_TRACE(CString(text).ToUtf8());
        CGuid kept = g;
        EXPECT_FALSE(kept.FromString(text));
        EXPECT_TRUE(kept == g);
    }
}

TEST(SmallRecordsTest, NewGuidsAreRandomVersionFour) {
    std::set<std::u16string> seen;
    for (int i = 0; i < 200; ++i) {
        const CGuid g = CGuid::NewGuid();
        const CString text = g.ToString();
        // 32 digits, four hyphens and two braces. This is asserted first, as the indexes below
        // rely on it: 15 is the version digit and 20 the variant digit, which is 8, 9, A or B.
        ASSERT_EQ(text.GetLength(), 38);
        EXPECT_EQ(text[15], u'4');
        EXPECT_TRUE(text[20] == u'8' || text[20] == u'9' || text[20] == u'A' || text[20] == u'B');
        CGuid back;
        EXPECT_TRUE(back.FromString(text));
        EXPECT_TRUE(back == g);
        seen.insert(text.str());
    }
    EXPECT_EQ(seen.size(), 200u);
}

} // namespace
