// MemberTestSupport: an interview over the script survey (or the nested one)
// for the tests of members, prepared before it starts, answered after, and a
// script run at one of its records.
#pragma once

#include <functional>
#include <memory>

#include "interview/CMasqueSaisie.h"
#include "platform/CString.h"
#include "survey/CQuestionnaire.h"
#include "tests/interview/ScriptTestSupport.h"

class CModalite;
class CQuestion;

// The script survey gets captions on Q1's options ("Ten", "Twelve",
// "Fifteen") and on BRANDS' ("Alpha", "Beta", "Gamma").
struct MemberInterview {
    explicit MemberInterview(const char16_t* xml = kScriptSurvey);
    void Start();
    CQuestion& Q(const char16_t* shortcut);
    CModalite& Option(const char16_t* shortcut, int i);
    void Set(const char16_t* shortcut, int occurrence, const CString& value, int16_t state = 2);
    void Set(const char16_t* shortcut, const CString& value) { Set(shortcut, 0, value); }

    CQuestionnaire survey;
    std::unique_ptr<CMasqueSaisie> saisie;
};

using Prepare = std::function<void(MemberInterview&)>;

// A fresh interview of the survey: prepared (may be empty), started,
// answered (may be empty); the script runs at the occurrence of the question
// (none: position -1).
ScriptRun RunInInterview(const Prepare& survey, const Prepare& answers, const char16_t* at, int occurrence,
                         const char16_t* script, const char16_t* xml = kScriptSurvey);
// Describe of the result, or "run fails"; a compile error is its code.
std::string Outcome(const ScriptRun& run);
