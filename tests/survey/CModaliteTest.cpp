// CModalite: the Modality reader, caption fallbacks without and with owners,
// archive bytes per version and the resource reference.
#include "survey/CModalite.h"

#include <gtest/gtest.h>

#include <memory>

#include "language/LanguageTypes.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "tests/survey/ModelTestSupport.h"
#include "tests/survey/RecordTestSupport.h"

namespace {

// One row of the reader table: the fragment text, then the values the fields must hold after
// LoadFromXml. An attribute left out of the text is expected at its default, such as Selectable
// true and Factor NR.
struct OptionXmlCase {
    const char16_t* xml;
    int id;
    bool exclusive;
    // Sixteen bits wide like the field it checks: 70000 is read as 70000 - 65536 = 4464.
    int16_t behaviour;
    double factor;
    const char16_t* ec;
    bool deleted, selectable;
    int16_t baseType;
    bool translated;
    std::vector<DWORD> versions;
};

TEST(CModalite, ReadsModalityAttributes) {
    const OptionXmlCase cases[] = {
        {u"<Modality/>", 0, false, 0, NR, u"", false, true, 0, true, {}},
        {u"<Modality ID='4' Exclusive='true' Behaviour='1' Factor='2.5' EC='07' Deleted='1' Selectable='0'"
         u" BaseType='3' Translated='0' Versions='1;x;3'/>",
         4, true, 1, 2.5, u"07", true, false, 3, false, {1, 3}},
        // The boolean rule keeps defaults for words other than "true"; 16 bits keep the low ones.
        {u"<Modality ID=' 9 ' Exclusive='TRUE' Behaviour='70000' Factor='2,5' Selectable='false' Translated='no'/>",
         9, false, 4464, NR, u"", false, true, 0, true, {}},
        {u"<Modality ID='1a' Exclusive='-1' Factor='' EC='a&amp;b&#65;'/>", 0, true, 0, NR, u"a&b&#65;", false, true,
         0, true, {}},
    };
    for (const auto& c : cases) {
        CMarkup xml;
        ASSERT_TRUE(OpenFragment(xml, c.xml, u"Modality"));
        // A fresh object per row, because attributes that are absent or not understood leave the
        // field as constructed; reusing one would carry values over from the row before.
        CModalite m;
        m.LoadFromXml(xml, 1033);
        SCOPED_TRACE(CString(c.xml).ToUtf8());
        EXPECT_EQ(m.ID, c.id);
        // Numbers count as booleans too: '-1' reads as true and '0' as false, while 'TRUE',
        // 'false' and 'no' leave the default in place.
        EXPECT_EQ(m.Exclusive, c.exclusive);
        EXPECT_EQ(m.Behaviour, c.behaviour);
        // Plain equality works for the rows without a usable factor only because NR equals itself,
        // so it cannot be a NaN. '2,5' with a comma gives NR just as an empty text does.
        EXPECT_EQ(m.Factor, c.factor);
        // The named entity &amp; is decoded, but the numeric reference &#65; stays as written.
        EXPECT_EQ(m.EC, c.ec);
        EXPECT_EQ(m.Deleted, c.deleted);
        EXPECT_EQ(m.Selectable, c.selectable);
        EXPECT_EQ(m.BaseType, c.baseType);
        EXPECT_EQ(m.Translated, c.translated);
        // Copied into a vector so that it compares with the table. The list '1;x;3' gives {1, 3}:
        // the part that is no number is dropped and does not become 0.
        EXPECT_EQ(std::vector<DWORD>(m.Versions.begin(), m.Versions.end()), c.versions);
    }
}

TEST(CModalite, ReadsShortCaptionPerLanguage) {
    CMarkup xml;
    ASSERT_TRUE(OpenFragment(
        xml, u"<Modality ID='1'><LongCaption>no</LongCaption><ShortCaption>Yes<text Lid='1036'>Oui</text></ShortCaption></Modality>",
        u"Modality"));
    CModalite m;
    m.LoadFromXml(xml, 1033);
    // The direct text of ShortCaption is filed under the language passed to LoadFromXml, 1033, and
    // the nested text under its own Lid. LongCaption adds nothing, although it comes first.
    EXPECT_EQ(m.Captions, (TranslationMap{{1033, u"Yes"}, {1036, u"Oui"}}));
}

// A questionnaire with one question that owns the option under test.
struct OwnedOption {
    CQuestionnaire survey;
    CQuestion* question = new CQuestion;
    CModalite* option = new CModalite;
    OwnedOption() {
        survey.AddQuestion(question);
        question->Modalities.Add(option);
        // The option finds the survey's languages by way of Owner and the question's
        // questionnaire. Without this link captions read as empty, which the test with the loose
        // option relies on.
        option->Owner = question;
        survey.DefaultLanguage = 1033;
        // Differs from the default language so that a test can tell a direct hit from a fallback.
        survey.CurrentLanguage = 1036;
    }
};

TEST(CModalite, CaptionFallsBackFromCurrentToDefaultLanguage) {
    OwnedOption o;
    CModalite& m = *o.option;
    m.SetCaption(1033, u"Yes");
    // The form without a language writes to the survey's current one, here 1036.
    m.SetCaption(u"Oui");
    EXPECT_EQ(m.GetCaptionForLanguage(1036), u"Oui");
    EXPECT_EQ(m.GetCaption(), u"Oui");
    // An empty text removes the entry instead of storing a blank one, so the next GetCaption falls
    // back to 1033.
    m.SetCaption(u"");
    EXPECT_EQ(m.Captions.count(1036), 0u);
    EXPECT_EQ(m.GetCaption(), u"Yes");
    // An empty entry of the current language also falls back.
    m.Captions[1036] = u"";
    EXPECT_EQ(m.GetCaption(), u"Yes");
    // Now the current entry is empty and the default one is gone, so the fallback has nothing left
    // to give.
    m.Captions.erase(1033);
    EXPECT_EQ(m.GetCaption(), u"");
    EXPECT_EQ(m.GetCaptionForLanguage(2057), u"");
}

TEST(CModalite, WithoutQuestionnaireCaptionsAreEmptyAndSetCaptionDoesNothing) {
    CModalite loose;
    // Planted under language 0 so that a lookup with a zero language, used for want of a
    // questionnaire, would show up as "zero".
    loose.Captions[0] = u"zero";
    EXPECT_EQ(loose.GetCaption(), u"");
    loose.SetCaption(u"ignored");
    EXPECT_EQ(loose.Captions, (TranslationMap{{0, u"zero"}}));

    CQuestion question; // no questionnaire
    // The second way the chain can break: there is an owner, but it belongs to no questionnaire.
    // The results must match those without an owner.
    loose.Owner = &question;
    EXPECT_EQ(loose.GetCaption(), u"");
    loose.SetCaption(u"ignored");
    EXPECT_EQ(loose.Captions.size(), 1u);
    // Naming the language needs no questionnaire, so this form and its getter work on a loose
    // option.
    loose.SetCaption(7, u"seven");
    EXPECT_EQ(loose.GetCaptionForLanguage(7), u"seven");
}

TEST(CModalite, CopyKeepsEveryFieldButOwner) {
    OwnedOption o;
    CModalite& m = *o.option;
    m.ID = 5;
    m.EC = u"E";
    m.Factor = 1.5;
    m.Flag = m.Deleted = true;
    m.ResourceRef = 3;
    m.ExtraInt2 = 8;
    m.Versions.Add(2);
    m.Captions[1033] = u"c";
    CModalite copy(m);
    // The source does have an owner here, so the null shows that the copy drops the link and must
    // be given its own.
    EXPECT_EQ(copy.Owner, nullptr);
    EXPECT_EQ(copy.ID, 5);
    EXPECT_EQ(copy.EC, u"E");
    EXPECT_EQ(copy.Factor, 1.5);
    EXPECT_TRUE(copy.Flag && copy.Deleted);
    EXPECT_EQ(copy.ResourceRef, 3);
    EXPECT_EQ(copy.ExtraInt2, 8);
    EXPECT_EQ(copy.Versions, m.Versions);
    EXPECT_EQ(copy.Captions, m.Captions);
}

// Gives the fields values that differ from their defaults, so that a field skipped on store or
// load is noticed. Returns the pointer it was given and takes no ownership.
CModalite* FilledOption(CModalite* m) {
    m->ID = 7;
    m->Exclusive = true;
    m->Behaviour = 2;
    m->Factor = 2.5;
    m->Captions = {{1033, u"A"}, {9, u"B"}};
    m->ExtraText = u"t";
    m->EC = u"x";
    m->Versions.Add(3);
    m->Selectable = false;
    m->BaseType = 4;
    m->Translated = false;
    m->ResourceRef = 1;
    m->ExtraInt = 5;
    m->ExtraShort = 6;
    m->Flag = m->Deleted = true;
    m->ExtraInt2 = 9;
    return m;
}

TEST(CModalite, ArchiveRecordPerVersion) {
    const std::string base =
        RecordBytes().i32(7).i32(1).i16(2).f64(2.5).i32(2).i32(9).text(u"B").i32(1033).text(u"A").str();
    const std::string v406 = RecordBytes().text(u"t").text(u"x").ids({3}).str();
    // Selectable, BaseType and Translated: the two flags take 32 bits each, the type 16.
    const std::string v502 = RecordBytes().i32(0).i16(4).i32(0).str();
    // Without an owner in a questionnaire the resource is written as -1.
    const std::string v503 = RecordBytes().i32(-1).i32(5).i16(6).str();
    // The versions sit on both sides of each format change, 405 and 406, 501 and 502, 502 and 503.
    // Later parts are only appended, so an older record is a prefix of a newer one.
    const struct {
        int32_t version;
        std::string bytes;
    } cases[] = {
        {402, base},
        {405, base},
        {406, base + v406},
        {501, base + v406},
        {502, base + v406 + v502},
        {503, base + v406 + v502 + v503},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CModalite m;
        FilledOption(&m);
        const std::string bytes = StoreRecord(m, c.version);
        EXPECT_EQ(ToHexText(bytes), ToHexText(c.bytes));

        CModalite back;
        // The version must be the one used for storing, since it alone decides which fields are
        // read.
        EXPECT_TRUE(LoadRecord(back, bytes, c.version));
        EXPECT_EQ(back.ID, 7);
        EXPECT_EQ(back.Factor, 2.5);
        EXPECT_EQ(back.Captions, m.Captions);
        EXPECT_EQ(back.EC, c.version >= 406 ? u"x" : u"");
        EXPECT_EQ(back.Versions.GetSize(), c.version >= 406 ? 1 : 0);
        // Stored as false, but below 502 the record has no such field and the default true
        // remains.
        EXPECT_EQ(back.Selectable, c.version < 502);
        EXPECT_EQ(back.BaseType, c.version >= 502 ? 4 : 0);
        // Fields of 503 keep their defaults below it.
        EXPECT_EQ(back.ExtraInt, c.version >= 503 ? 5 : 0);
        EXPECT_EQ(back.ExtraShort, c.version >= 503 ? 6 : 0);
        // Kept in memory only.
        EXPECT_FALSE(back.Flag || back.Deleted);
        EXPECT_EQ(back.ExtraInt2, 0);
        // At 503 this is the -1 read from the record, below it the default.
        EXPECT_EQ(back.ResourceRef, -1);
    }
}

TEST(CModalite, ResourceIsStoredThroughTheReferenceTable) {
    const struct {
        int32_t ref;
        // ResourceRef is an index into ResourceIds, and the record holds the id found there: 1
        // gives 200. Index 2 is one past the end and is stored as -1, like the negative ones.
        int32_t stored;
    } cases[] = {{0, 100}, {1, 200}, {2, -1}, {-1, -1}, {-5, -1}};
    for (const auto& c : cases) {
        OwnedOption o;
        o.survey.ResourceIds = {100, 200};
        o.option->ResourceRef = c.ref;
        const std::string bytes = StoreRecord(*o.option, 503);
        // Guards the subtraction below, which would wrap round on a shorter string.
        ASSERT_GE(bytes.size(), 10u);
        // The record ends with the resource, ExtraInt and ExtraShort, 4 + 4 + 2 = 10 bytes, so the
        // resource is the first four of the last ten.
        EXPECT_EQ(bytes.substr(bytes.size() - 10, 4), RecordBytes().i32(c.stored).str()) << c.ref;
        // Loading keeps the number read.
        CModalite back;
        LoadRecord(back, bytes, 503);
        // The id is not turned back into an index: a reference of 1 comes back as 200.
        EXPECT_EQ(back.ResourceRef, c.stored);
    }
}

TEST(CModalite, ShortStreamRaisesEndOfFileAtEveryCut) {
    CModalite m;
    FilledOption(&m);
    // Version 503 holds the parts of the older versions as well, so the cuts fall into all of
    // them.
    const std::string bytes = StoreRecord(m, 503);
    EXPECT_EQ(PrefixesNotEndOfFile<CModalite>(bytes, 503), 0);
}

} // namespace
