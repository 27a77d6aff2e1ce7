// RoutingScripts: the three compilers over the core's pipeline, and the run
// of a routing's cached script.
#include "interview/RoutingScripts.h"

#include <algorithm>
#include <vector>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueSaisie.h"
#include "language/CompiledCode.h"

namespace {

// Lexer echo modes: the stored form names questions by ID, the typed form by shortcut.
constexpr BYTE kStoredForm = 0;
constexpr BYTE kTypedForm = 1;

// The core's pipeline, then, when asked, the single-value test.
bool CompileWith(CMasqueLanguage& language, const CString& script, BYTE form, bool singleValue, CodeVector* code,
                 int* errorCode, int* errorStart, int* errorLength) {
    size_t operands = 0;
    if (!language.CTazmoLanguage::CompileScript(script, code, errorCode, errorStart, errorLength, form, &operands))
        return false;
    if (!singleValue || operands == 1) return true;
    DeleteTokens(code);
    *errorCode = SE_NotOneValue;
    *errorStart = 1;
    *errorLength = script.GetLength();
    return false;
}

// The stored-form compile of a routing's script, into code.
bool CompileForRouting(const CFiltre& routing, const CString& script, CQuestionnaire& questionnaire,
                       CodeVector* code) {
    CMasqueLanguage language(&questionnaire, routing.QuestionID);
    int errorCode = 0, errorStart = 0, errorLength = 0;
    return CompileWith(language, script, kStoredForm, true, code, &errorCode, &errorStart, &errorLength);
}

const CString& ScriptOfSlot(const CFiltre& routing, CFiltre::CacheSlot slot) {
    return slot == CFiltre::CacheTargetScript ? routing.TargetText1 : routing.ConditionScript;
}

// The cached codes that are running now, innermost last (one thread runs them all).
std::vector<const CodeVector*> g_running;

class RunningMark {
public:
    explicit RunningMark(const CodeVector* code) { g_running.push_back(code); }
    ~RunningMark() { g_running.pop_back(); }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
};

bool IsRunning(const CodeVector* code) { return std::find(g_running.begin(), g_running.end(), code) != g_running.end(); }

} // namespace

bool CompileScript(CFiltre& routing, const CString& script, CQuestionnaire& questionnaire, CFiltre::ScriptCache& cache,
                   CodeVector** code) {
    if (!cache.compiled) {
        CompiledCode compiled;
        if (!CompileForRouting(routing, script, questionnaire, &compiled.Code())) return false;
        cache.code = std::move(compiled);
        cache.compiled = true;
    }
    *code = &cache.code.Code();
    return true;
}

bool CompileSurveyScript(CQuestionnaire& questionnaire, int questionID, const CString& script, CodeVector* code,
                         int* errorCode, int* errorStart, int* errorLength) {
    CMasqueLanguage language(&questionnaire, questionID);
    return CompileWith(language, script, kStoredForm, true, code, errorCode, errorStart, errorLength);
}

bool CMasqueLanguage::CompileScript(CMasqueLanguage& language, const CString& script, CodeVector* code,
                                    bool singleExpression, int* errorCode, int* errorStart, int* errorLength) {
    return CompileWith(language, script, kTypedForm, singleExpression, code, errorCode, errorStart, errorLength);
}

RoutingRun RunRoutingScript(CFiltre& routing, CFiltre::CacheSlot slot, CMasqueSaisie& saisie, int position,
                            CMasqueLanguageContext* context, CToken* value, int* runError) {
    *runError = 0;
    CQuestionnaire* questionnaire = saisie.m_pQuestionnaire;
    if (!questionnaire) return RoutingRun::Refused;
    const CString& script = ScriptOfSlot(routing, slot);
    CodeVector* code = nullptr;
    if (!CompileScript(routing, script, *questionnaire, routing.Caches[slot], &code)) return RoutingRun::Refused;
    // The cached tokens hold the outer run's values: a nested run gets tokens of its own.
    CompiledCode own;
    if (IsRunning(code)) {
        if (!CompileForRouting(routing, script, *questionnaire, &own.Code())) return RoutingRun::Refused;
        code = &own.Code();
    }
    const RunningMark mark(code);
    CMasqueLanguage language(&saisie, position, routing.ID, context, nullptr);
    CToken* result = nullptr;
    if (!language.Execute(code, &result, runError, nullptr) || !result) return RoutingRun::Failed;
    value->CopyValue(*result);
    return RoutingRun::Ran;
}
