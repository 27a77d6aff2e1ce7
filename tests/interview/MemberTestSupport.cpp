// MemberTestSupport: the interview of the member tests.
#include "tests/interview/MemberTestSupport.h"

#include <string>

#include "interview/CMasqueLanguage.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"

MemberInterview::MemberInterview(const char16_t* xml) {
    // The pointers are compared, not the texts: any xml other than kScriptSurvey itself selects
    // the nested survey, and its content is not read.
    const bool script = xml == kScriptSurvey;
    if (!(script ? ReadSurvey(survey, xml) : ReadNestedSurvey(survey))) return;
    if (!script) return;
    const char16_t* q1[] = {u"Ten", u"Twelve", u"Fifteen"};
    const char16_t* brands[] = {u"Alpha", u"Beta", u"Gamma"};
    for (int i = 0; i < 3; ++i) {
        Option(u"Q1", i).SetCaption(1033, q1[i]);
        Option(u"BRANDS", i).SetCaption(1033, brands[i]);
    }
}

void MemberInterview::Start() {
    // The session points at survey, which is declared before saisie and so outlives it.
    saisie = std::make_unique<CMasqueSaisie>(&survey);
    saisie->StartInterview();
}

CQuestion& MemberInterview::Q(const char16_t* shortcut) {
    // The index is not checked, so the shortcut must name a question of the survey.
    return *survey.Questions[size_t(IndexOf(survey, shortcut))];
}

CModalite& MemberInterview::Option(const char16_t* shortcut, int i) {
    return *static_cast<CModalite*>(Q(shortcut).Modalities[i]);
}

void MemberInterview::Set(const char16_t* shortcut, int occurrence, const CString& value, int16_t state) {
    // Dereferences saisie, which is null until Start has run.
    Answer(*saisie, shortcut, occurrence, value, state);
}

ScriptRun RunInInterview(const Prepare& survey, const Prepare& answers, const char16_t* at, int occurrence,
                         const char16_t* script, const char16_t* xml) {
    MemberInterview interview(xml);
    // Runs while saisie is still null, so this callback may change the survey but not call Set;
    // answers can.
    if (survey) survey(interview);
    interview.Start();
    if (answers) answers(interview);
    const int position = at ? RecordOf(*interview.saisie, at, occurrence) : -1;
    CMasqueLanguage language(interview.saisie.get(), position, position, nullptr, nullptr);
    return RunScript(language, script);
}

std::string Outcome(const ScriptRun& run) {
    // A nonzero error wins over ran: error 7 with start 3 gives "error 7@3".
    if (run.error != 0) return "error " + std::to_string(run.error) + "@" + std::to_string(run.start);
    return run.ran ? run.value : "run fails";
}
