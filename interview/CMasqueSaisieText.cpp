// CMasqueSaisie: the first two text passes (templates and inline
// expressions), the chain of the three, the depth guard and the bookkeeping
// of one expansion (its budget of pass entries, the insertion hook).
#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueLanguageContext.h"
#include "interview/CMasqueSaisie.h"
#include "interview/TextInsertionHook.h"
#include "interview/TextPassScopes.h"
#include "interview/TextScan.h"
#include "kel/CKelControl.h"
#include "language/CompiledCode.h"
#include "survey/CElement.h"
#include "survey/CMediaResource.h"
#include "survey/CQuestionnaire.h"

namespace {

constexpr char16_t kInlineMark[] = u"!!";
constexpr char16_t kEmptyInline[] = u"!!!!";

// The block put in place of a failing template: the package's name, the
// error code and the package's author.
CString ErrorBlock(const CKelControl* package, int code) {
    CString block;
    block.Format(u"<div style=\"color:red;display:block;font-weight:bold\">Error in KEL %s\r\nThe TazmoScript "
                 u"produced the following error code:%ld\r\nPlease fix the KEL or contact the KEL creator\r\n%s"
                 u"\r\n</div>",
                 package ? package->m_name : CString(), code, package ? package->m_author : CString());
    return block;
}

// The element's resource is a KEL package resource of the survey.
bool HasPackageResource(const CQuestionnaire* questionnaire, const CElement* element) {
    if (!questionnaire || !element) return false;
    const int r = element->Resource;
    if (r < 0 || static_cast<size_t>(r) >= questionnaire->Resources.size()) return false;
    const auto* resource = dynamic_cast<const CMediaResource*>(questionnaire->Resources[static_cast<size_t>(r)]);
    return resource && resource->IsPackage();
}

// Questions and responses are written by slot 28, as Write writes them.
bool IsSurveyObjectValue(const CToken& value) { return value.m_type == VT_Question || value.m_type == VT_Response; }

// What one script of a pass gives.
enum class ScriptKind { Template, Expression };
struct ScriptOutcome {
    bool ok = false;
    int errorCode = 0;    // of the compile or of the run when it failed
    CString text;         // the Write buffer of a template, the value of an expression
    CKelControl* package = nullptr; // of the element
};

// Compiles and runs the script in a language of its own at the position, at
// the depth after the text's; the host hears of a failure.
ScriptOutcome RunPassScript(CMasqueSaisie& saisie, const CString& script, ScriptKind kind, int position,
                            CElement* element, int depth) {
    ScriptOutcome outcome;
    CMasqueLanguageContext context;
    CMasqueLanguage language(&saisie, position, position, &context, element);
    language.m_stepLimit = saisie.m_textStepLimit;
    language.m_memoryLimit = saisie.m_textMemoryLimit;
    outcome.package = language.m_pKelControl;
    CompiledCode code;
    int errorStart = 0, errorLength = 0;
    if (!CMasqueLanguage::CompileScript(language, script, &code.Code(), kind == ScriptKind::Expression,
                                        &outcome.errorCode, &errorStart, &errorLength)) {
        saisie.ReportScriptError(script, outcome.errorCode, errorStart, errorLength);
        return outcome;
    }
    CToken* result = nullptr;
    // Empty code (an empty template) fails to run with code 0.
    if (!language.Execute(&code.Code(), &result, &outcome.errorCode, CMasqueLanguage::TextDepthContext(depth + 1))) {
        saisie.NotifyEvaluationFailed(outcome.errorCode, script);
        return outcome;
    }
    outcome.ok = true;
    if (kind == ScriptKind::Template) outcome.text = language.m_writeBuffer;
    else if (result) outcome.text = IsSurveyObjectValue(*result) ? language.ValueToString(result) : result->ToString(0);
    return outcome;
}

} // namespace

bool CMasqueSaisie::EnterTextPass(const CString& text, int depth) {
    // Once the expansion has passed its budget, the passes it still calls leave their texts.
    if (m_textPasses.stopped) return false;
    if (depth > kMaxTextDepth) {
        NotifyInfiniteLoop(text);
        return false;
    }
    if (++m_textPasses.entries > kMaxTextPassEntries) {
        NotifyInfiniteLoop(text);
        m_textPasses.stopped = true;
        return false;
    }
    return true;
}

CString CMasqueSaisie::Inserted(InsertedValue kind, const CString& value) {
    if (!m_pInsertionHook || m_textPasses.valueNesting > 0) return value;
    return m_pInsertionHook->Insert(kind, value);
}

void CMasqueSaisie::ProcessText(CString& text, int position, int itemNumber, CElement* element, int depth) {
    TextPassScope scope(*this);
    RunTemplate(text, position, element, depth);
    EvaluateInlineExpressions(text, position, element, depth);
    ReplaceMarkers(text, position, itemNumber, nullptr, depth);
}

void CMasqueSaisie::RunTemplate(CString& text, int position, CElement* element, int depth) {
    TextPassScope scope(*this);
    if (!EnterTextPass(text, depth)) return;
    TemplateScript parts;
    if (!BuildTemplateScript(text, &parts)) return;
    CString output;
    {
        ValueScope value(*this);
        ScriptOutcome outcome = RunPassScript(*this, parts.script, ScriptKind::Template, position, element, depth);
        if (outcome.ok) output = std::move(outcome.text);
        else if (HasHostWindow() && HasPackageResource(m_pQuestionnaire, element))
            output = ErrorBlock(outcome.package, outcome.errorCode);
    }
    CString expanded = text.Left(parts.first);
    expanded += Inserted(InsertedValue::TemplateOutput, output);
    expanded += text.view().substr(static_cast<size_t>(parts.tailStart));
    text = std::move(expanded);
}

void CMasqueSaisie::EvaluateInlineExpressions(CString& text, int position, CElement* element, int depth) {
    TextPassScope scope(*this);
    if (!EnterTextPass(text, depth)) return;
    const std::vector<DelimitedSpan> spans = FindDelimitedSpans(text, kInlineMark);
    if (spans.empty()) return;
    // The expressions later in the text first, each at the text's own depth.
    std::vector<CString> values(spans.size());
    for (size_t i = spans.size(); i-- > 0;) {
        const CString expression = spans[i].Inside(text);
        if (expression.IsEmpty()) {
            values[i] = kEmptyInline;
            continue;
        }
        CString value;
        {
            ValueScope nested(*this);
            value = RunPassScript(*this, expression, ScriptKind::Expression, position, element, depth).text;
        }
        values[i] = Inserted(InsertedValue::InlineValue, value);
    }
    text = JoinSpans(text, spans, values);
}
