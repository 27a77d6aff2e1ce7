// Response and session records: the integer value, the record's question and
// routing references at every version, and the statistics' order.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/CRuntimeClass.h"
#include "survey/CFiltre.h"
#include "survey/CKeyInSession.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"
#include "tests/survey/RecordTestSupport.h"

namespace {

// Questions of IDs 10 and 20; routing 40 stands third and last, routing 47 at position 7.
void Build(CQuestionnaire& survey) {
    // Questions go in with ID 10 first, so index 0 means ID 10 and index 1 means ID 20 in the
    // tests below.
    for (int id : {10, 20}) {
        auto* q = new CQuestion;
        q->ID = id;
        survey.AddQuestion(q);
    }
    // ID 40 is here twice, at positions 2 and 9, and the record test expects position 2, so
    // turning an ID into a position must take the first match.
    for (int id : {41, 42, 40, 43, 44, 45, 46, 47, 48, 40}) {
        auto* r = new CFiltre;
        r->ID = id;
        survey.Routings.push_back(r);
    }
}

// Serialize needs the questionnaire even when storing, because the record holds an index for its
// question while the stream holds that question's ID.
std::string Store(CReponse& record, const CQuestionnaire& survey, int32_t version) {
    return StoredBytes(version, [&](CArchiveVersion& ar) { record.Serialize(ar, survey); });
}

// True only if the record consumed the whole stream. A field read at the wrong width for the
// version would otherwise leave bytes behind unnoticed.
bool Load(CReponse& record, const CQuestionnaire& survey, std::string_view bytes, int32_t version) {
    CArchiveVersion ar(bytes);
    ar.m_nVersion = version;
    record.Serialize(ar, survey);
    return ar.GetRemaining() == 0;
}

TEST(CReponse, DefaultsAndIntValue) {
    // Creating the object through its runtime class checks dynamic creation together with the
    // constructor's defaults.
    std::unique_ptr<CObject> created(RuntimeClassOf<CReponse>()->CreateObject());
    auto* r = dynamic_cast<CReponse*>(created.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->QuestionIndex, -1);
    EXPECT_EQ(r->LinkTarget, -1);
    EXPECT_EQ(r->Parent, -1);
    EXPECT_EQ(r->RecordRef, -1);
    EXPECT_EQ(r->RoutingID, -1);
    EXPECT_EQ(r->Time, 0);
    // The result is -2 for a text that is not one whole integer: "3.5" is not cut to 3, nor "1;2"
    // to 1.
    const struct {
        const char16_t* value;
        int32_t expected;
    } cases[] = {{u"12", 12}, {u"-7", -7}, {u"1;2", -2}, {u"", -2}, {u"3.5", -2}, {u"x", -2}};
    for (const auto& c : cases) {
        r->Value = c.value;
        EXPECT_EQ(r->GetIntValue(), c.expected) << CString(c.value).ToUtf8();
    }
}

TEST(CReponse, RecordBytesAtEveryVersion) {
    CQuestionnaire survey;
    Build(survey);
    CReponse r;
    // Index 1 is the question of ID 20, which is why the expected head starts with 20 and not 1.
    r.QuestionIndex = 1;
    r.State = 3;
    r.Value = u"1;2";
    r.LinkType = 2;
    r.LinkTarget = 5;
    r.Parent = 0;
    r.DescendantCount = 4;
    r.Flag = true;
    r.Visible = true;
    // A negative reference shows that the 16-bit form used up to version 501 gets its sign back on
    // loading.
    r.RecordRef = -2;
    r.RoutingID = 40;
    r.ExtraText = u"e";
    r.Time = 99;
    // These fields have the same bytes at every version tested, the two booleans as 32-bit
    // integers. Each call returns a fresh builder by value, so the version-specific tails do not
    // pile up on one another.
    auto head = [] { return RecordBytes().i32(20).i16(3).text(u"1;2").i16(2).i32(5).i32(0).i32(4).i32(1).i32(1); };
    // The versions sit on both sides of two changes. From 502 RecordRef and the routing take 32
    // bits and the routing is an ID, below that they take 16 bits and it is a position. Time is
    // present from 311.
    const struct {
        int32_t version;
        std::string expected;
    } cases[] = {
        {503, head().i32(-2).i32(40).text(u"e").i32(99).str()},
        {502, head().i32(-2).i32(40).text(u"e").i32(99).str()},
        // Routing 40 is the third of the questionnaire: position 2.
        {501, head().i16(-2).i16(2).text(u"e").i32(99).str()},
        {311, head().i16(-2).i16(2).text(u"e").i32(99).str()},
        {310, head().i16(-2).i16(2).text(u"e").str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string bytes = Store(r, survey, c.version);
        EXPECT_EQ(ToHexText(bytes), ToHexText(c.expected));
        CReponse back;
        // Version 310 stores no Time, so after that load the field is expected to be 0, as set
        // here.
        back.Time = 0;
        ASSERT_TRUE(Load(back, survey, bytes, c.version));
        EXPECT_EQ(back.QuestionIndex, 1);
        EXPECT_EQ(back.RoutingID, 40);
        EXPECT_EQ(back.RecordRef, -2);
        EXPECT_EQ(back.Value, u"1;2");
        EXPECT_TRUE(back.Flag && back.Visible);
        EXPECT_EQ(back.Time, c.version >= 311 ? 99 : 0);
    }
}

TEST(CReponse, ReferencesThatDoNotResolve) {
    CQuestionnaire survey;
    Build(survey);
    struct Case {
        // Stored and loaded values are listed apart because an unresolved reference can change on
        // the way: routing 7 is written as 7 but comes back as 47.
        int32_t questionIndex, routingID, version;
        int32_t storedQuestion, storedRouting; // the routing as written
        int32_t loadedIndex, loadedRouting;
    } cases[] = {
        {2, -1, 503, -1, -1, -1, -1},     // index outside the questions
        {-1, -5, 501, -1, -5, -1, -5},    // a negative ID unchanged
        {0, 7, 501, 10, 7, 0, 47},        // no routing has 7: stored as 7, read back as position 7
        {0, 99, 501, 10, 99, 0, 99},      // no position 99: the ID itself
        {0, 70000, 501, 10, 4464, 0, 4464}, // the 16-bit field keeps the low bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routingID);
        CReponse r;
        r.QuestionIndex = c.questionIndex;
        r.RoutingID = c.routingID;
        // The routing is located from the end of the bytes. An empty text takes 4 bytes (three of
        // mark, one of length) and Time another 4, hence the 8 subtracted below, then the
        // routing's own width.
        const std::string bytes = Store(r, survey, c.version);
        int32_t question;
        // The question ID is the record's first field, so it can be copied from offset 0.
        std::memcpy(&question, bytes.data(), 4);
        EXPECT_EQ(question, c.storedQuestion);
        // The routing stands before the empty ExtraText and Time.
        const size_t at = bytes.size() - 8 - (c.version >= 502 ? 4 : 2);
        int32_t routing = 0;
        if (c.version >= 502) std::memcpy(&routing, bytes.data() + at, 4);
        else {
            // Reading into a signed 16-bit variable keeps -5 as -5 when widened, while 70000 was
            // cut to 70000 - 65536 = 4464.
            int16_t narrow;
            std::memcpy(&narrow, bytes.data() + at, 2);
            routing = narrow;
        }
        EXPECT_EQ(routing, c.storedRouting);
        CReponse back;
        ASSERT_TRUE(Load(back, survey, bytes, c.version));
        EXPECT_EQ(back.QuestionIndex, c.loadedIndex);
        EXPECT_EQ(back.RoutingID, c.loadedRouting);
    }
    // A question ID that the loading questionnaire does not know.
    CQuestionnaire other;
    // The record is stored against the survey that has question 10 and loaded against one without
    // questions. Index 5 is set beforehand so that the -1 checked at the end must come from the
    // load.
    CReponse r;
    r.QuestionIndex = 0;
    CReponse back;
    back.QuestionIndex = 5;
    ASSERT_TRUE(Load(back, other, Store(r, survey, 503), 503));
    EXPECT_EQ(back.QuestionIndex, -1);
}

TEST(CKeyInSession, RecordOrder) {
    CKeyInSession s;
    EXPECT_EQ(s.Stat8, -1);
    EXPECT_EQ(s.Date1.m_dt, 0.0);
    EXPECT_EQ(s.Date1.GetStatus(), COleDateTime::valid);
    using K = CKeyInSession;
    // Member pointers let one loop fill and check all the statistics. Each gets the number in its
    // name, so the expected record below reads directly as the order of the fields: Stat8 first,
    // Stat7 after Stat10.
    int32_t K::*stats[] = {&K::Stat1, &K::Stat2, &K::Stat3, &K::Stat4,  &K::Stat5,  &K::Stat6,
                           &K::Stat7, &K::Stat8, &K::Stat9, &K::Stat10, &K::Stat11, &K::Stat12};
    for (int i = 0; i < 12; ++i) s.*stats[i] = i + 1;
    s.Date1 = COleDateTime(100.5);
    s.Date2 = COleDateTime(200.25);
    // The status is set after the value is assigned. The date must keep 200.25 although invalid,
    // and is stored with status 1 ahead of Date1.
    s.Date2.SetStatus(COleDateTime::invalid);
    const std::string expected = RecordBytes()
                                     .i32(8).i32(2).i32(3).i32(4).i32(5).i32(6).i32(9).i32(10).i32(7)
                                     .date(1, 200.25).date(0, 100.5)
                                     .i32(1).i32(12).i32(11)
                                     .str();
    // Storing at 402 and loading at 503 shows that both versions share one layout.
    const std::string bytes = StoreRecord(s, 402);
    EXPECT_EQ(ToHexText(bytes), ToHexText(expected));
    CKeyInSession back;
    ASSERT_TRUE(LoadRecord(back, bytes, 503));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(back.*stats[i], i + 1) << i;
    EXPECT_EQ(back.Date2.m_dt, 200.25);
    EXPECT_EQ(back.Date2.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(PrefixesNotEndOfFile<CKeyInSession>(bytes, 503), 0);
}

} // namespace
