// Response availability: the options a record offers after its link to an
// earlier record (every link type), the type-4 routings aimed at its question
// (fixed lists and scripts) and the interview's version.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueSaisie.h"
#include "platform/CInvalidArgException.h"
#include "survey/CFiltre.h"
#include "survey/CModalite.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"
#include "tests/interview/InterviewTestSupport.h"
#include "tests/interview/ScriptTestSupport.h"

namespace {

// Question IDs of the fixture, in survey order.
enum : int {
    kSource = 1,     // multiple, options 1 to 5
    kAnswered = 2,   // link 2 to kSource, its own option 6
    kUnanswered = 3, // link 3 to kSource
    kSame = 4,       // link 1 to kAnswered
    kPlain = 5,      // options 1 to 5, no link
    kSoFar = 6,      // link 4 to kSource
    kIterations = 7, // loop of linked iterations, options 1 to 4
    kVersioned = 8,  // options 1 (all versions), 2 (version 1), 3 (versions 2 and 3)
};

class Availability : public ::testing::Test {
protected:
    void SetUp() override {
        SurveyBuilder b(survey);
        CQuestion& source = b.Question(kSource, 1);
        source.Multiple = 1;
        for (int id = 1; id <= 5; ++id) b.Option(source, id);
        Link(b.Question(kAnswered, 1), 2, kSource);
        b.Option(*survey.Questions.back(), 6);
        Link(b.Question(kUnanswered, 1), 3, kSource);
        Link(b.Question(kSame, 1), 1, kAnswered);
        CQuestion& plain = b.Question(kPlain, 1);
        for (int id = 1; id <= 5; ++id) b.Option(plain, id);
        Link(b.Question(kSoFar, 1), 4, kSource);
        CQuestion& loop = b.Loop(kIterations, 1, CQuestion::LoopIteration, 3);
        for (int id = 1; id <= 4; ++id) b.Option(loop, id);
        CQuestion& versioned = b.Question(kVersioned, 1);
        b.Option(versioned, 1);
        b.Option(versioned, 2).Versions.Add(1);
        CModalite& third = b.Option(versioned, 3);
        third.Versions.Add(2);
        third.Versions.Add(3);

        saisie = std::make_unique<CMasqueSaisie>(&survey);
        ASSERT_TRUE(saisie->StartInterview());
        Answer(kSource, u"2;4");
        Answer(kAnswered, u"6");
        Answer(kUnanswered, u"1");
        Answer(kSame, u"3");
        Answer(kPlain, u"5");
        Answer(kIterations, u"1", 0);
        Answer(kIterations, u"3", 1);
    }
    static void Link(CQuestion& q, int16_t type, int source) {
        q.LinkType = type;
        q.LinkSource = source;
    }
    int Record(int id, int occurrence = 0) const {
        for (int i = 0; i < saisie->GetResponseCount(); ++i)
            if (saisie->GetQuestionOfResponse(i)->ID == id && occurrence-- == 0) return i;
        return -1;
    }
    void Answer(int id, const char16_t* value, int occurrence = 0) {
        CReponse* r = saisie->GetResponseAt(Record(id, occurrence));
        r->State = 2;
        r->Value = value;
    }
    // The plain question links to no question of the survey, its record to the target.
    void RelinkPlain(int target) {
        CReponse* record = saisie->GetResponseAt(Record(kPlain));
        CQuestion& plain = *survey.Questions[size_t(record->QuestionIndex)];
        plain.LinkType = 3;
        plain.LinkSource = 99;
        record->LinkTarget = target;
    }
    // The hidden flags of the record's options, one digit each.
    std::string Hidden(int id, int occurrence = 0, int count = -1) {
        const int record = Record(id, occurrence);
        CDWordArray ids;
        saisie->GetQuestionOfResponse(record)->GetModalityIDs(ids);
        std::vector<BYTE> hidden(size_t(ids.GetSize()), 0);
        saisie->GetLinkedAvailability(record, ids, hidden, count < 0 ? ids.GetSize() : count);
        std::string out;
        for (BYTE h : hidden) out += h ? '1' : '0';
        return out;
    }

    CQuestionnaire survey;
    std::unique_ptr<CMasqueSaisie> saisie;
};

TEST_F(Availability, LinkTypes) {
    const struct {
        const char* label;
        int id, occurrence;
        const char* hidden;
    } cases[] = {
        {"no link: everything offered", kSource, 0, "00000"},
        {"2: only the answered options, and its own", kAnswered, 0, "101010"},
        {"3: all but the answered options", kUnanswered, 0, "01010"},
        {"1: the availability of its target", kSame, 0, "101010"},
        {"4: answered at the target or at records linked to it since", kSoFar, 0, "00001"},
        {"5: the first iteration offers everything", kIterations, 0, "0000"},
        {"5: the second hides the first's answer", kIterations, 1, "1000"},
        {"5: the third hides both earlier answers", kIterations, 2, "1010"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hidden(c.id, c.occurrence), c.hidden) << c.label;
}

TEST_F(Availability, OnlyTheFirstCountFlagsAreSet) { EXPECT_EQ(Hidden(kAnswered, 0, 3), "101000"); }

TEST_F(Availability, LinksGoOnlyToEarlierRecords) {
    // A damaged tree: a link to the record itself or past it is not followed.
    CReponse* r = saisie->GetResponseAt(Record(kUnanswered));
    r->LinkTarget = Record(kUnanswered);
    EXPECT_EQ(Hidden(kUnanswered), "00000");
    r->LinkTarget = Record(kPlain);
    EXPECT_EQ(Hidden(kUnanswered), "00000");
    r->LinkTarget = saisie->GetResponseCount() + 5;
    EXPECT_EQ(Hidden(kUnanswered), "00000");
}

TEST_F(Availability, LinkedWalkStopsAtAQuestionAlreadyVisited) {
    // The plain question now links to no question of the survey through a
    // record that links to itself: the walk of type 4 must end there.
    RelinkPlain(Record(kPlain));
    EXPECT_EQ(Hidden(kSoFar), "00001");
    // Pointing at the record of the question linked to the source, it is linked.
    saisie->GetResponseAt(Record(kPlain))->LinkTarget = Record(kAnswered);
    EXPECT_EQ(Hidden(kSoFar), "00000");
}

TEST_F(Availability, LinkedWalkGoesOnlyToEarlierRecords) {
    // The plain record now links forward to the record linked to the source:
    // the walk does not follow it, so the plain answer stays hidden.
    RelinkPlain(Record(kSoFar));
    EXPECT_EQ(Hidden(kSoFar), "00001");
}

TEST_F(Availability, LinkedWalkStopsWhereItsQuestionRepeats) {
    // The plain record becomes a second record of the question linked with
    // type 1, linked to the first: the walk meets that question twice before
    // it would reach the record linked to the source, so the answer 5 stays hidden.
    const int same = Record(kSame), plain = Record(kPlain);
    CReponse* second = saisie->GetResponseAt(plain);
    second->QuestionIndex = saisie->GetResponseAt(same)->QuestionIndex;
    second->LinkTarget = same;
    EXPECT_EQ(Hidden(kSoFar), "00001");
    // Linked straight to the record linked to the source, it is linked.
    second->LinkTarget = Record(kAnswered);
    EXPECT_EQ(Hidden(kSoFar), "00000");
}

TEST_F(Availability, RecordOutsideTheTreeRaises) {
    CDWordArray ids;
    std::vector<BYTE> hidden;
    EXPECT_THROW(saisie->GetLinkedAvailability(saisie->GetResponseCount(), ids, hidden, 0), CInvalidArgException);
    EXPECT_THROW(saisie->ApplyResponseFilters(-1, ids, hidden, 0), CInvalidArgException);
}

TEST_F(Availability, ResponseFilters) {
    const struct {
        const char* label;
        int16_t condition;
        const char16_t* responses; // of the source's answer 2;4
        const char16_t* fixed;     // null: the script below
        const char16_t* script;
        const char* hidden;
    } cases[] = {
        {"a fixed list when the condition holds", CFiltre::ResponseAnyOf, u"2", u"5;1", nullptr, "10001"},
        {"nothing when it does not", CFiltre::ResponseAnyOf, u"3", u"5", nullptr, "00000"},
        {"a script selects by 1-based position", CFiltre::ResponseAnyOf, u"2", nullptr, u"{2;7}", "01000"},
        {"a number alone", CFiltre::ResponseAllOf, u"2;4", nullptr, u"3", "00100"},
        {"numbers that are no position select nothing", CFiltre::ResponseAnyOf, u"4", nullptr, u"{0;-1;2.5;6;NR}",
         "00000"},
        {"repeats select once", CFiltre::ResponseAnyOf, u"4", nullptr, u"{1;1;5}", "10001"},
        {"a string selects nothing", CFiltre::ResponseAnyOf, u"4", nullptr, u"\"2\"", "00000"},
        {"a script that does not compile", CFiltre::ResponseAnyOf, u"4", nullptr, u"DIM n = 1", "00000"},
        {"a script condition reads the answers", CFiltre::ResponseScript, u"", u"4", nullptr, "00010"},
    };
    for (const auto& c : cases) {
        CObjet::DeleteAll(survey.Routings);
        CFiltre* routing = NewRouting(survey, kSource, kPlain, c.condition, c.responses, c.fixed ? c.fixed : u"");
        routing->ConditionScript = u"??1??.Count = 2";
        routing->IsFixedList = c.fixed != nullptr;
        routing->TargetText1 = c.script ? c.script : u"";
        EXPECT_EQ(Hidden(kPlain), c.hidden) << c.label;
    }
}

TEST_F(Availability, WhichRoutingsFilter) {
    const struct {
        const char* label;
        int question, target;
        int16_t type;
        bool extraFlag2;
        const char* hidden;
    } cases[] = {
        {"a type-4 routing of an earlier question", kSource, kPlain, CFiltre::RoutingIgnore, false, "00001"},
        {"another type", kSource, kPlain, CFiltre::RoutingTarget0, false, "00000"},
        {"another target", kSource, kSoFar, CFiltre::RoutingIgnore, false, "00000"},
        {"set aside by its flag", kSource, kPlain, CFiltre::RoutingIgnore, true, "00000"},
        {"its question has no record before", kVersioned, kPlain, CFiltre::RoutingIgnore, false, "00000"},
        {"a routing of the question itself", kPlain, kPlain, CFiltre::RoutingIgnore, false, "00001"},
    };
    for (const auto& c : cases) {
        CObjet::DeleteAll(survey.Routings);
        CFiltre* routing = NewRouting(survey, c.question, c.target, CFiltre::ResponseScript, u"", u"5");
        routing->RoutingType = c.type;
        routing->ExtraFlag2 = c.extraFlag2;
        routing->ConditionScript = u"1";
        EXPECT_EQ(Hidden(kPlain), c.hidden) << c.label;
    }
}

TEST_F(Availability, RecordStandingForAnotherQuestion) {
    CFiltre* routing = NewRouting(survey, kSource, kPlain, CFiltre::ResponseAnyOf, u"2", u"3");
    CReponse* plain = saisie->GetResponseAt(Record(kPlain));
    plain->RecordRef = Record(kSource);
    EXPECT_EQ(Hidden(kPlain), "00000");
    routing->WhenSkipped = true;
    EXPECT_EQ(Hidden(kPlain), "00100");
    routing->WhenSkipped = false;
    plain->RecordRef = Record(kPlain);
    EXPECT_EQ(Hidden(kPlain), "00100");
    plain->RecordRef = saisie->GetResponseCount();
    EXPECT_EQ(Hidden(kPlain), "00000");
}

TEST_F(Availability, FiltersOfTheTargetApplyThroughALink) {
    // The routing hides option 2 of the answered question; the question linked
    // to it with type 1 offers what it offers.
    NewRouting(survey, kSource, kAnswered, CFiltre::ResponseAnyOf, u"4", u"2");
    EXPECT_EQ(Hidden(kAnswered), "111010");
    EXPECT_EQ(Hidden(kSame), "111010");
}

// While this swap lasts, the question member Shortcut gives the number of
// its call as a text, and its call number askAt (every call for 0) first asks
// for the options of a record, as the members of responses do.
class NestedRequest {
public:
    NestedRequest(CMasqueSaisie& saisie, int record, int askAt) {
        s_saisie = &saisie;
        s_record = record;
        s_askAt = askAt;
        s_calls = 0;
        CMasqueLanguage::BuildKeywordTable();
        auto* table = const_cast<KeywordTable*>(CMasqueLanguage::GetSurveyKeywordTable());
        m_member = &table->find(u"Shortcut")->second;
        m_old = m_member->m_handler;
        m_member->m_handler = &Ask;
    }
    ~NestedRequest() { m_member->m_handler = m_old; }
    NestedRequest(const NestedRequest&) = delete;
    NestedRequest& operator=(const NestedRequest&) = delete;

    static int s_calls;

private:
    static bool Ask(CTazmoLanguage*, CToken* member, CodeVector&, int*) {
        const int call = ++s_calls;
        if (s_askAt == 0 || call == s_askAt) {
            CDWordArray ids;
            s_saisie->GetQuestionOfResponse(s_record)->GetModalityIDs(ids);
            std::vector<BYTE> hidden(size_t(ids.GetSize()), 0);
            s_saisie->GetLinkedAvailability(s_record, ids, hidden, ids.GetSize());
        }
        member->SetString(CString::FromUtf8(std::to_string(call)));
        return true;
    }
    static CMasqueSaisie* s_saisie;
    static int s_record, s_askAt;
    CKeyword* m_member = nullptr;
    KeywordHandler m_old = nullptr;
};
CMasqueSaisie* NestedRequest::s_saisie = nullptr;
int NestedRequest::s_record = -1;
int NestedRequest::s_askAt = 0;
int NestedRequest::s_calls = 0;

TEST_F(Availability, NestedRequestForTheFilteredRecordAppliesNoFilters) {
    // The routing's condition reads the options of its own target, every time.
    CFiltre* routing = NewRouting(survey, kSource, kPlain, CFiltre::ResponseScript, u"", u"5");
    routing->ConditionScript = u"^5^.Shortcut = \"1\"";
    const NestedRequest nested(*saisie, Record(kPlain), 0);
    EXPECT_EQ(Hidden(kPlain), "00001");
    EXPECT_EQ(NestedRequest::s_calls, 1);
}

TEST_F(Availability, NestedRunsOfOneRoutingKeepTheirOwnValues) {
    // The routing to the loop runs for the first iteration; its second member
    // call asks for the last iteration, whose filters run the same routing
    // inside itself. The outer run must still see its first call's "1".
    CFiltre* routing = NewRouting(survey, kSource, kIterations, CFiltre::ResponseScript, u"", u"4");
    routing->ConditionScript = u"^7^.Shortcut + ^7^.Shortcut = \"12\"";
    const NestedRequest nested(*saisie, Record(kIterations, 2), 2);
    EXPECT_EQ(Hidden(kIterations, 0), "0001");
    // The nested runs, for the second and the last iteration, made four calls.
    EXPECT_EQ(NestedRequest::s_calls, 6);
    EXPECT_TRUE(routing->Caches[CFiltre::CacheCondition].compiled);
}

TEST_F(Availability, Versions) {
    const struct {
        const char* label;
        int32_t version;
        const char* hidden;
    } cases[] = {
        {"no interview version", -1, "000"},
        {"version 1", 1, "001"},
        {"version 2", 2, "010"},
        {"version 3", 3, "010"},
        {"a version no option names", 4, "011"},
    };
    for (const auto& c : cases) {
        saisie->m_versionId = c.version;
        EXPECT_EQ(Hidden(kVersioned), c.hidden) << c.label;
    }
}

TEST_F(Availability, CodesOfAQuestion) {
    const CQuestion* answered = saisie->GetQuestionOfResponse(Record(kAnswered));
    const struct {
        int code;
        bool found;
        int position;
    } cases[] = {{1, true, 0}, {4, true, 3}, {6, true, 5}, {7, false, -1}, {-2, false, -1}};
    for (const auto& c : cases) {
        int position = 99;
        EXPECT_EQ(saisie->IsCodeOfQuestion(answered, c.code, &position), c.found) << c.code;
        EXPECT_EQ(position, c.position) << c.code;
    }
    int position = 99;
    EXPECT_FALSE(saisie->IsCodeOfQuestion(nullptr, 1, &position));
}

// Questions 1 to n (IDs 201 on), each of options 1 and 2, after a first
// question (ID 200). A type-4 routing of the first question to each hides
// option 2, its condition asking twice for the options of the next one: the
// requests end in bounded time, and the outermost still applies its routing.
TEST(AvailabilityNesting, RequestsThatBranchAtEveryLevelEnd) {
    const int n = 40; // 2^40 requests without a bound on their tests
    CQuestionnaire survey;
    SurveyBuilder b(survey);
    b.Option(b.Question(200, 1), 1);
    for (int i = 1; i <= n; ++i) {
        CQuestion& q = b.Question(200 + i, 1);
        b.Option(q, 1);
        b.Option(q, 2);
        CFiltre* routing = NewRouting(survey, 200, 200 + i, CFiltre::ResponseScript, u"", u"2");
        const std::string next = "^" + std::to_string(201 + i) + "^.AvailableResponses.Count";
        routing->ConditionScript = i == n ? CString(u"1") : CString::FromUtf8(next + " + " + next + " >= 0");
    }
    CMasqueSaisie saisie(&survey);
    ASSERT_TRUE(saisie.StartInterview());
    const auto start = std::chrono::steady_clock::now();
    CDWordArray ids;
    ids.Add(1);
    ids.Add(2);
    std::vector<BYTE> hidden(2, 0);
    saisie.GetLinkedAvailability(1, ids, hidden, 2);
    EXPECT_EQ(hidden, (std::vector<BYTE>{0, 1}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

} // namespace
