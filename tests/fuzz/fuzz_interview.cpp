// libFuzzer target: interview files read over a small survey. A refused file
// leaves the interview exactly as it was; an accepted one writes a file that
// reads back and writes the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "interview/CInterviewFileException.h"
#include "interview/CMasqueSaisie.h"
#include "platform/CException.h"
#include "survey/CArchiveVersion.h"
#include "survey/CGenerationSettings.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"
#include "survey/CScreenGroup.h"
#include "survey/CSemiOpen.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The survey versions a load may run under: below, at and above the
// unmarked 4.02.
constexpr int32_t kVersions[] = {310, 402, 502, 503};

void SetVersion(CQuestionnaire& survey, int32_t version) {
    survey.MajorVersion = static_cast<int16_t>(version / 100);
    survey.MinorVersion = static_cast<int16_t>(version % 100);
}

// Questions 10 (a chapter holding 20) and 30; screen groups whose settings
// hold the IDs 5, 7 (flagged) and 7.
void BuildSurvey(CQuestionnaire& survey) {
    const int16_t questions[][3] = {{10, CQuestion::Chapter, 1}, {20, CQuestion::Question, 2},
                                    {30, CQuestion::Question, 1}};
    for (const auto& q : questions) {
        auto* question = new CQuestion;
        question->ID = q[0];
        question->ElementType = q[1];
        question->Level = q[2];
        survey.AddQuestion(question);
    }
    const struct {
        int32_t id;
        bool flag;
    } groups[] = {{5, false}, {7, true}, {7, false}};
    for (const auto& g : groups) {
        auto* group = new CScreenGroup;
        group->Settings->ID = g.id;
        group->Flag = g.flag;
        survey.AddScreenGroup(group);
    }
}

// A loaded interview with a record tree and an answer, so that a refused
// load has something to keep.
void FillTarget(CMasqueSaisie& s) {
    s.m_nSeed = 9;
    s.m_screenGroup = 1;
    s.m_field16 = u"sixteen";
    s.m_field17 = u"seventeen";
    s.m_browserIdentity = u"old";
    for (int i = 0; i < 2; ++i) {
        auto* r = new CReponse;
        r->QuestionIndex = i;
        r->Parent = i - 1;
        r->DescendantCount = 1 - i;
        r->Value = u"old";
        s.m_responses.Add(r);
    }
    auto* answer = new CSemiOpen;
    answer->QuestionID = 30;
    s.m_semiOpens.Add(answer);
}

std::string Store(CMasqueSaisie& s) {
    CArchiveVersion ar;
    s.Serialize(ar);
    return std::string(ar.GetStoredBytes());
}

// What a load may change, as bytes: the record at the latest version and the
// two texts that only a load sets.
std::string Snapshot(CMasqueSaisie& s, CQuestionnaire& survey) {
    SetVersion(survey, CArchiveVersion::kCurrentVersion);
    std::string bytes = Store(s);
    CArchiveVersion texts;
    texts << s.m_field16 << s.m_field17;
    return bytes + std::string(texts.GetStoredBytes());
}

bool Load(CMasqueSaisie& s, std::string_view bytes) {
    try {
        CArchiveVersion ar(bytes);
        s.Serialize(ar);
        return true;
    } catch (const CException&) {
        return false;
    }
}

} // namespace

// First byte: the survey's version (kVersions); the rest: the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    CQuestionnaire survey;
    BuildSurvey(survey);

    CMasqueSaisie target(&survey);
    FillTarget(target);
    const std::string before = Snapshot(target, survey);
    SetVersion(survey, kVersions[data[0] % std::size(kVersions)]);
    if (!Load(target, file)) {
        Require(Snapshot(target, survey) == before);
        return 0;
    }

    // What was accepted is written at the latest version, read back whole and
    // written again the same.
    SetVersion(survey, CArchiveVersion::kCurrentVersion);
    const std::string written = Store(target);
    CMasqueSaisie back(&survey);
    Require(Load(back, written));
    Require(Store(back) == written);
    return 0;
}
