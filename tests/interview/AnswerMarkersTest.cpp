// Answer markers: every marker word, question shortcuts and the nearest
// record, answers as data, the XML lists of labels, images, sub-questions
// and semi-open answers, and the display texts of numeric, date and time
// answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "interview/AnswerMarkers.h"
#include "interview/CMasqueSaisie.h"
#include "platform/CInvalidArgException.h"
#include "platform/COleDateTime.h"
#include "survey/CMediaResource.h"
#include "survey/CModalite.h"
#include "survey/CPropertyList.h"
#include "survey/CQuestion.h"
#include "survey/CReponse.h"
#include "survey/CSemiOpen.h"
#include "tests/interview/InterviewTestSupport.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/interview/TextTestSupport.h"
#include "tests/support/U8.h"

namespace {

using Setup = std::function<void(TextFixture&)>;

struct MarkerCase {
    const char* label;
    Setup setup;
    const char16_t* text;
    const char16_t* at; // the record's shortcut (first occurrence), null for -1
    const char* expanded;
};

void Nothing(TextFixture&) {}

// An option's caption in the survey's language.
void Caption(TextFixture& f, const char16_t* shortcut, int i, const char16_t* caption) {
    f.Option(shortcut, i).SetCaption(f.survey.DefaultLanguage, caption);
}

void RateIterations(TextFixture& f) {
    for (int i = 0; i < 3; ++i) Answer(*f.saisie, u"RATE", i, CString::FromUtf8(std::to_string(i + 1)));
}

const MarkerCase kMarkerCases[] = {
    // The fixed words, in any mix of cases.
    {"agent name", Nothing, u"??NOMENQUETEUR?? ??agentName??", nullptr, "Ann Ann"},
    {"call info", Nothing, u"??InfoAppel?? ??CALLINFO??", nullptr, "call 5 call 5"},
    {"response number", Nothing, u"??NROREPONSE??/??responseno??", u"Q1", "1/1"},
    {"response number without position", Nothing, u"??NROREPONSE??", nullptr, "-1"},
    {"seed", Nothing, u"??Seed??", nullptr, "1"},
    {"item number", Nothing, u"??ITEMNO??", nullptr, "7"},
    {"resource path", Nothing, u"??RESPATH??", nullptr, "../Resources/Survey/"},
    {"unclosed marker", Nothing, u"a ??SEED", nullptr, "a ??SEED"},
    {"markers side by side", Nothing, u"??SEED????ITEMNO??", nullptr, "17"},
    // Answers by shortcut.
    {"closed answer in answer order", [](TextFixture& f) { Answer(*f.saisie, u"Q1", 0, u"12;10"); }, u"[??Q1??]",
     nullptr, "[No, Yes]"},
    {"codes of no option are skipped", [](TextFixture& f) { Answer(*f.saisie, u"MULTI", 0, u"15;99;x;10"); },
     u"??MULTI??", nullptr, "Maybe, Yes"},
    {"an empty caption adds no separator before it",
     [](TextFixture& f) {
         Caption(f, u"MULTI", 1, u"");
         Answer(*f.saisie, u"MULTI", 0, u"12;10");
     },
     u"??MULTI??", nullptr, "Yes"},
    {"but one after it",
     [](TextFixture& f) {
         Caption(f, u"MULTI", 1, u"");
         Answer(*f.saisie, u"MULTI", 0, u"10;12");
     },
     u"??MULTI??", nullptr, "Yes, "},
    {"an unanswered closed question", Nothing, u"[??Q1??]", nullptr, "[]"},
    {"a table loop's iteration", [](TextFixture& f) { Answer(*f.saisie, u"BRANDS", 0, u"42"); }, u"??BRANDS??",
     nullptr, "Beta"},
    {"a chapter", [](TextFixture& f) { Answer(*f.saisie, u"INTRO", 0, u"10"); }, u"[??INTRO??]", nullptr, "[]"},
    {"numeric", [](TextFixture& f) { Answer(*f.saisie, u"AGE", 0, u"41.5"); }, u"??AGE??", nullptr, "41.5"},
    {"date", [](TextFixture& f) { Answer(*f.saisie, u"WHEN", 0, u"45000"); }, u"??WHEN??", nullptr, "45000"},
    {"an open answer is data",
     [](TextFixture& f) { Answer(*f.saisie, u"WHY", 0, u"a !!1+1!! ??SEED?? {%=3%} ??WHY??"); }, u"??WHY??",
     nullptr, "a !!1+1!! ??SEED?? {%=3%} ??WHY??"},
    {"a numeric answer is data", [](TextFixture& f) { Answer(*f.saisie, u"AGE", 0, u"!!2!!"); }, u"??AGE??",
     nullptr, "!!2!!"},
    {"a caption is expanded",
     [](TextFixture& f) {
         Caption(f, u"Q1", 0, u"Yes !!1+1!! ??SEED??");
         Answer(*f.saisie, u"Q1", 0, u"10");
     },
     u"??Q1??", nullptr, "Yes 2 1"},
    {"a shortcut wins over a marker word",
     [](TextFixture& f) {
         f.Question(u"WHY").Shortcut = u"SEED";
         Answer(*f.saisie, u"SEED", 0, u"typed");
     },
     u"??SEED?? ??seed??", nullptr, "typed 1"},
    // The nearest record: backward from the record before the position, else forward.
    {"the iteration before", RateIterations, u"??RATE??", u"LIKES", "1"},
    {"forward without position", RateIterations, u"??RATE??", nullptr, "1"},
    {"position 0 searches from the last record", RateIterations, u"??RATE??", u"INTRO", "3"},
    // XML lists.
    {"labels", Nothing, u"??LabelsAsXml??", u"Q1",
     "<labels><label>Yes</label><label>No</label><label>Maybe</label></labels>"},
    {"labels are encoded", [](TextFixture& f) { Caption(f, u"Q1", 0, u"a<b & c"); }, u"??labelsasxml??", u"Q1",
     "<labels><label>a&lt;b &amp; c</label><label>No</label><label>Maybe</label></labels>"},
    {"labels are expanded again by markers only",
     [](TextFixture& f) {
         Caption(f, u"Q1", 0, u"??SEED??");
         Caption(f, u"Q1", 1, u"!!1!!");
     },
     u"??LabelsAsXml??", u"Q1", "<labels><label>1</label><label>!!1!!</label><label>Maybe</label></labels>"},
    {"labels of a loop iteration", Nothing, u"??LoopLabelsAsXml??", u"RATE",
     "<labels><label>Alpha</label><label>Beta</label><label>Gamma</label></labels>"},
    {"no second loop", Nothing, u"[??LoopLoopLabelsAsXml??]", u"RATE", "[]"},
    {"no loop", Nothing, u"[??LoopLabelsAsXml??][??LoopImagesAsXml??]", u"Q1", "[][]"},
    {"images without resource", Nothing, u"??ImagesAsXml??", u"Q1",
     "<images><image>1</image><image>1</image><image>1</image></images>"},
    {"images of a loop iteration", Nothing, u"??LoopImagesAsXml??", u"LIKES",
     "<images><image>1</image><image>1</image><image>1</image></images>"},
    {"sub-questions", Nothing, u"??SubQuestionsAsXml??", u"INTRO",
     "<questions><question>Q1</question><question>MULTI</question><question>AGE</question><question>WHY</question>"
     "<question>TAGS</question><question>WHEN</question></questions>"},
    {"sub-questions of a loop", Nothing, u"??SubQuestionsAsXml??", u"BRANDS",
     "<questions><question>RATE</question><question>LIKES</question></questions>"},
    {"no sub-question", Nothing, u"??SubQuestionsAsXml??", u"Q1", "<questions/>"},
    {"XML words without position", Nothing,
     u"[??SEMIOPENSASXML??|??ImagesAsXml??|??LoopImagesAsXml??|??LoopLoopImagesAsXml??|??LabelsAsXml??|"
     u"??LoopLabelsAsXml??|??LoopLoopLabelsAsXml??|??SubQuestionsAsXml??]",
     nullptr, "[|||||||]"},
    {"a name of nothing", Nothing, u"a??NOPE??b", nullptr, "ab"},
    {"an empty name", Nothing, u"a????b", nullptr, "ab"},
};

TEST(AnswerMarkers, Values) {
    for (const MarkerCase& c : kMarkerCases) {
        SCOPED_TRACE(c.label);
        TextFixture f;
        f.saisie->m_agentName = u"Ann";
        f.saisie->m_callInfo = u"call 5";
        f.saisie->m_resourcePath = u"../Resources/Survey/";
        c.setup(f);
        const int position = c.at ? f.Record(c.at) : -1;
        EXPECT_EQ(f.Expand(c.text, position), c.expanded);
    }
}

// At a record of the question itself, the backward search starts before it.
TEST(AnswerMarkers, TheNearestRecordIsSoughtBeforeThePosition) {
    TextFixture f;
    RateIterations(f);
    EXPECT_EQ(f.Expand(u"??RATE??", f.Record(u"RATE", 1)), "1");
    EXPECT_EQ(f.Expand(u"??RATE??", f.Record(u"RATE", 0)), "1"); // none before: forward finds itself
    EXPECT_EQ(f.Expand(u"??RATE??", f.Record(u"RATE", 2) + 1), "3");
}

TEST(AnswerMarkers, DateAndTimeOfTheClock) {
    TextFixture f;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const std::string date = U8(now.Format(VAR_DATEVALUEONLY, 0));
    const std::string time = U8(now.Format(VAR_TIMEVALUEONLY, 0));
    EXPECT_NE(date.find("2023"), std::string::npos);
    EXPECT_EQ(date.find(':'), std::string::npos);
    EXPECT_NE(time.find(':'), std::string::npos);
    EXPECT_EQ(f.Expand(u"??DATE??|??heure??|??Time??"), date + "|" + time + "|" + time);
}

TEST(AnswerMarkers, UnknownNamesReachTheHostAndPropertiesAnswerThem) {
    TextFixture f;
    f.WithHost();
    EXPECT_EQ(f.Expand(u"a??NOPE??b????c??Color??"), "abc");
    const auto unknown = f.host.Of(WM_UNKNOWN_MARKER);
    ASSERT_EQ(unknown.size(), 3u);
    // The later markers first.
    EXPECT_EQ(U8(unknown[0]->second), "Color");
    EXPECT_EQ(U8(unknown[1]->second), "");
    EXPECT_EQ(U8(unknown[2]->second), "NOPE");

    f.host.received.clear();
    const CPropertyList properties(u"Color = \"red\"");
    CString text(u"??Color?? ??color??");
    f.saisie->ReplaceMarkers(text, -1, 7, &properties, 0);
    EXPECT_EQ(U8(text), "red ");
    ASSERT_EQ(f.host.Of(WM_UNKNOWN_MARKER).size(), 1u); // names compare exactly
}

TEST(AnswerMarkers, APositionOutsideTheTreeRaises) {
    TextFixture f;
    const int past = f.saisie->GetResponseCount() + 1;
    for (const char16_t* text : {u"??LabelsAsXml??", u"??SEMIOPENSASXML??", u"??LoopImagesAsXml??",
                                 u"??SubQuestionsAsXml??", u"??Q1??"}) {
        CString t(text);
        EXPECT_THROW(f.saisie->ReplaceMarkers(t, past, 7, nullptr, 0), CInvalidArgException) << U8(text);
    }
}

TEST(AnswerMarkers, ImagesComeFromTheOptionsResources) {
    TextFixture f;
    auto resource = [&f](const char16_t* path, int32_t code, LCID language) {
        auto* r = new CMediaResource;
        r->Path = path;
        r->Code = code;
        r->LanguageID = language;
        return f.survey.AddResource(r);
    };
    const int plain = resource(u"img\\plain.png", 0, 0);
    const int french = resource(u"fr.png", 5, 0x40C);
    resource(u"en.png", 5, f.saisie->m_lcid);
    f.Option(u"Q1", 0).ResourceRef = plain;
    f.Option(u"Q1", 1).ResourceRef = french; // the same code in the interview's language
    f.Option(u"Q1", 2).ResourceRef = 99;     // outside the resources
    EXPECT_EQ(f.Expand(u"??ImagesAsXml??", f.Record(u"Q1")),
              "<images><image>img/plain.png</image><image>en.png</image><image>1</image></images>");
}

// An option restricted to another version of the survey is not listed.
TEST(AnswerMarkers, ListsLeaveOutHiddenOptions) {
    TextFixture f;
    f.saisie->m_versionId = 3;
    f.Option(u"Q1", 1).Versions.Add(2);
    f.Option(u"Q1", 2).Versions.Add(3);
    EXPECT_EQ(f.Expand(u"??LabelsAsXml??|??ImagesAsXml??", f.Record(u"Q1")),
              "<labels><label>Yes</label><label>Maybe</label></labels>|"
              "<images><image>1</image><image>1</image></images>");
}

// Lists of the two loops around a question: Loop the inner one, LoopLoop the outer.
TEST(AnswerMarkers, ListsOfEnclosingLoops) {
    FixedClock clock(1700000000);
    CQuestionnaire survey;
    SurveyBuilder build(survey);
    CQuestion& outer = build.Loop(100, 1, CQuestion::LoopTable, 2);
    build.Option(outer, 1, 0, u"A");
    build.Option(outer, 2, 0, u"B");
    CQuestion& inner = build.Loop(101, 2, CQuestion::LoopTable, 2);
    build.Option(inner, 3, 0, u"C");
    build.Option(inner, 4, 0, u"D");
    build.Question(102, 3, CQuestion::QuestionNumeric);
    survey.ResolveLinks();
    CMasqueSaisie saisie(&survey);
    ASSERT_TRUE(saisie.StartInterview());
    const int record = saisie.FindResponse(CMasqueSaisie::SearchFromFirst, -1, 102);
    ASSERT_GE(record, 0);
    CString text(u"??LoopLabelsAsXml??|??LoopLoopLabelsAsXml??|??LoopLoopImagesAsXml??|??LabelsAsXml??");
    saisie.ReplaceMarkers(text, record, 0, nullptr, 0);
    EXPECT_EQ(U8(text), "<labels><label>C</label><label>D</label></labels>|"
                        "<labels><label>A</label><label>B</label></labels>|"
                        "<images><image>1</image><image>1</image></images>|<labels/>");
}

TEST(AnswerMarkers, ListsFollowTheDisplayOrder) {
    TextFixture f;
    f.Question(u"Q1").RotationType = CMasqueSaisie::RotationCircular;
    f.Question(u"Q1").RotationKey = 1;
    const std::string labels = f.Expand(u"??LabelsAsXml??", f.Record(u"Q1"));
    CMasqueSaisie& s = *f.saisie;
    CObArray order;
    std::vector<CModalite*> options;
    f.Question(u"Q1").GetModalities(options);
    for (CModalite* o : options) order.Add(o);
    CDWordArray positions;
    s.RotateModalities(&f.Question(u"Q1"), order, positions);
    std::string expected = "<labels>";
    for (int i = 0; i < order.GetSize(); ++i)
        expected += "<label>" + U8(static_cast<CModalite*>(order[i])->GetCaption()) + "</label>";
    EXPECT_EQ(labels, expected + "</labels>");
    EXPECT_NE(labels, "<labels><label>Yes</label><label>No</label><label>Maybe</label></labels>");
}

TEST(AnswerMarkers, SemiOpenResponses) {
    TextFixture f;
    CQuestion& q1 = f.Question(u"Q1");
    auto semiOpen = [&f](int16_t type, int32_t question, const char16_t* caption, CQuestion* owner) {
        auto* s = new CSemiOpen;
        s->SemiOpenType = type;
        s->QuestionID = question;
        s->Owner = owner;
        s->SetCaption(f.survey.DefaultLanguage, caption);
        return s;
    };
    q1.SemiOpens.Add(semiOpen(2, q1.ID, u"Other ??SEED??", &q1));
    q1.SemiOpens.Add(semiOpen(1, q1.ID, u"not listed", &q1));
    f.saisie->m_semiOpens.Add(semiOpen(0, q1.ID, u"typed", nullptr));
    f.saisie->m_semiOpens.Add(semiOpen(0, f.Question(u"MULTI").ID, u"elsewhere", nullptr));
    EXPECT_EQ(f.Expand(u"??SEMIOPENSASXML??", f.Record(u"Q1")),
              "<responses>\r\n<response>Other ??SEED??</response>\r\n<response>typed</response>\r\n</responses>\r\n");

    CObArray answers;
    answers.Add(new CSemiOpen); // emptied (and deleted) first
    f.saisie->GetSemiOpenAnswers(&q1, answers);
    ASSERT_EQ(answers.GetSize(), 1);
    const auto* copy = static_cast<const CSemiOpen*>(answers[0]);
    EXPECT_EQ(copy->Owner, &q1);
    EXPECT_NE(copy, f.saisie->m_semiOpens[0]);
    EXPECT_EQ(U8(copy->GetCaption()), "typed");
    CObjet::DeleteAll(answers);
}

TEST(AnswerMarkers, ARecordWithoutQuestionListsNothing) {
    TextFixture f;
    const int record = AddRecord(*f.saisie, -1, -1, 0, 2, u"10");
    EXPECT_EQ(f.Expand(u"[??LabelsAsXml??|??ImagesAsXml??|??SubQuestionsAsXml??|??SEMIOPENSASXML??]", record),
              "[|||]");
    EXPECT_EQ(U8(f.saisie->GetResponseText(record)), "");
    EXPECT_EQ(U8(f.saisie->GetNumericText(record)), "");
}

TEST(AnswerMarkers, CounterLoopAnswers) {
    TextFixture f;
    CQuestion& times = f.Question(u"TIMES");
    SurveyBuilder(f.survey).Option(times, 1, 0, u"");
    SurveyBuilder(f.survey).Option(times, 2, 0, u"");
    static_cast<CModalite*>(times.Modalities[0])->SetCaption(f.survey.DefaultLanguage, u"first");
    static_cast<CModalite*>(times.Modalities[1])->SetCaption(f.survey.DefaultLanguage, u"second");
    const struct {
        const char16_t* value;
        const char* text;
    } cases[] = {{u"2", "second"}, {u"1", "first"}, {u"3", ""}, {u"0", ""}, {u"x", ""}};
    const int record = f.Record(u"TIMES");
    for (const auto& c : cases) {
        f.saisie->GetResponseAt(record)->Value = c.value;
        EXPECT_EQ(U8(f.saisie->GetResponseText(record)), c.text) << U8(c.value);
    }
}

struct DisplayCase {
    const char* label;
    const char16_t* shortcut;
    int16_t state;
    const char16_t* value;
    LCID lcid;
    const char* numeric;
    const char* date;
    const char* time;
};

const DisplayCase kDisplayCases[] = {
    {"numeric answered", u"AGE", 2, u"41.5", 1033, "41.5", "2/9/1900", "12:00"},
    {"numeric in the interview's decimal", u"AGE", 2, u"41.5", 0x40C, "41,5", "09/02/1900", "12:00"},
    {"numeric not asked", u"AGE", 0, u"41", 1033, "", "2/9/1900", "00:00"},
    {"numeric without value gives the DK entry", u"AGE", 2, u"", 1033, "DK", "", ""},
    {"numeric refused", u"AGE", 1, u"41", 1033, "", "", ""},
    {"numeric in state 6", u"AGE", 6, u"41", 1033, "", "", ""},
    {"date answered", u"WHEN", 2, u"45000.75", 1033, "", "3/15/2023", "18:00"},
    {"date not asked is still shown", u"WHEN", 0, u"45000", 1033, "", "3/15/2023", "00:00"},
    {"date NR", u"WHEN", 2, u"-999999.99", 1033, "", "", ""},
    {"date not a number", u"WHEN", 2, u"soon", 1033, "", "", ""},
    {"closed", u"Q1", 2, u"10", 1033, "", "1/9/1900", "00:00"},
    {"a date past the calendar", u"WHEN", 2, u"1e300", 1033, "", "", ""},
    {"a date before it", u"WHEN", 2, u"-1e300", 1033, "", "", ""},
};

TEST(AnswerMarkers, DisplayTexts) {
    for (const DisplayCase& c : kDisplayCases) {
        SCOPED_TRACE(c.label);
        TextFixture f;
        f.Question(u"AGE").DKEntry = u"DK";
        f.saisie->m_lcid = c.lcid;
        Answer(*f.saisie, c.shortcut, 0, c.value, c.state);
        const int record = f.Record(c.shortcut);
        EXPECT_EQ(U8(f.saisie->GetNumericText(record)), c.numeric);
        EXPECT_EQ(U8(f.saisie->GetDateText(record)), c.date);
        EXPECT_EQ(U8(f.saisie->GetTimeText(record)), c.time);
    }
}

TEST(AnswerMarkers, CounterLoopNumericText) {
    TextFixture f;
    const int first = f.Record(u"TIMES");
    EXPECT_EQ(U8(f.saisie->GetNumericText(first)), ""); // nothing answered, not asked
    f.saisie->GetResponseAt(first)->State = 3;
    EXPECT_EQ(U8(f.saisie->GetNumericText(first)), "0");
    Answer(*f.saisie, u"TIMES", 0, u"1");
    Answer(*f.saisie, u"TIMES", 1, u"2");
    EXPECT_EQ(U8(f.saisie->GetNumericText(first)), "2");
}

TEST(AnswerMarkers, MarkerWordTable) {
    const struct {
        const char16_t* name;
        MarkerWord word;
        int level;
        bool expanded;
    } cases[] = {
        {u"nomenqueteur", MarkerWord::AgentName, -1, false},
        {u"LOOPLOOPIMAGESASXML", MarkerWord::LoopLoopImagesAsXml, 2, true},
        {u"looplabelsasxml", MarkerWord::LoopLabelsAsXml, 1, true},
        {u"ImagesAsXml", MarkerWord::ImagesAsXml, 0, true},
        {u"SubQuestionsAsXML", MarkerWord::SubQuestionsAsXml, -1, true},
        {u"SemiOpensAsXml", MarkerWord::SemiOpensAsXml, -1, false},
        {u"RESPATH ", MarkerWord::None, -1, false},
        {u"", MarkerWord::None, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindMarkerWord(c.name), c.word) << U8(c.name);
        EXPECT_EQ(MarkerLoopLevel(c.word), c.level) << U8(c.name);
        EXPECT_EQ(IsExpandedMarker(c.word), c.expanded) << U8(c.name);
    }
}

} // namespace
