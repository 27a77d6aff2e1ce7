// JsonDescription: the pair writers with their escapes, the question and
// response objects, and slot 28 of the survey language, which gives them.
#include "interview/JsonDescription.h"

#include <cmath>
#include <vector>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueModality.h"
#include "interview/CMasqueSaisie.h"
#include "interview/QuestionTypeName.h"
#include "language/CToken.h"
#include "language/RunMeter.h"
#include "language/TextUtils.h"
#include "platform/CDWordArray.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"

namespace {

bool NeedsEscape(char16_t ch) { return ch < 0x20 || ch == u'"' || ch == u'\\'; }

void AppendEscape(CString* out, char16_t ch) {
    switch (ch) {
    case u'"': *out += u"\\\""; return;
    case u'\\': *out += u"\\\\"; return;
    case u'\b': *out += u"\\b"; return;
    case u'\t': *out += u"\\t"; return;
    case u'\n': *out += u"\\n"; return;
    case u'\f': *out += u"\\f"; return;
    case u'\r': *out += u"\\r"; return;
    default: break;
    }
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    const char16_t code[] = {u'\\', u'u', u'0', u'0', kHex[(ch >> 4) & 0xF], kHex[ch & 0xF]};
    *out += std::u16string_view(code, 6);
}

void AppendName(CString* out, std::u16string_view name) {
    *out += u'"';
    AppendJsonEscaped(out, name);
    *out += u"\":";
}

// An object's members, each after a ',' but the first.
class ObjectWriter {
public:
    explicit ObjectWriter(CString* out) : m_out(out) { *m_out += u'{'; }
    ~ObjectWriter() { *m_out += u'}'; }
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;

    // The output, ready for the next member.
    CString* Next() {
        if (!m_first) *m_out += u',';
        m_first = false;
        return m_out;
    }

private:
    CString* m_out;
    bool m_first = true;
};

const CMasqueModality* ModalityOf(const CToken& value) {
    return dynamic_cast<const CMasqueModality*>(value.m_object);
}

// The iteration of a loop record as the description gives it: a counter
// loop's count as its record holds it (-2 when that is no integer), any
// other loop's 1-based position of its code among its options (0 when the
// code is none of them).
int IterationValue(CMasqueLanguage& language, const CQuestion& loop, const CReponse& record) {
    int code = 0;
    if (!ParseInt(record.Value.view(), &code)) code = -2;
    if (loop.QuestionType == CQuestion::LoopCounter) return code;
    std::vector<int> codes{code};
    CMasqueLanguage::MapCodesToIndexes(&language, *language.m_pQuestionnaire, record.QuestionIndex, codes);
    return codes.empty() ? 0 : codes.front();
}

// The "iterations" member of a record inside loop iterations.
void AppendIterations(CMasqueLanguage& language, int record, ObjectWriter& object) {
    const CMasqueSaisie& saisie = *language.m_pSaisie;
    CDWordArray iterations; // innermost first
    if (!saisie.GetLoopIterations(record, iterations)) return;
    CString* out = object.Next();
    AppendName(out, u"iterations");
    ObjectWriter members(out);
    for (int k = iterations.GetSize() - 1; k >= 0; --k) {
        const int at = static_cast<int>(iterations[k]);
        const CQuestion& loop = *saisie.GetQuestionOfResponse(at); // a loop: the walk kept only those
        JsonIntPair(members.Next(), loop.Shortcut.view(), IterationValue(language, loop, *saisie.GetResponseAt(at)));
    }
}

} // namespace

void AppendJsonEscaped(CString* out, std::u16string_view text) {
    size_t copied = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!NeedsEscape(text[i])) continue;
        *out += text.substr(copied, i - copied);
        AppendEscape(out, text[i]);
        copied = i + 1;
    }
    *out += text.substr(copied);
}

void JsonIntPair(CString* out, std::u16string_view name, int value) {
    AppendName(out, name);
    // FormatNumber writes every 32-bit integer as "%d" does.
    *out += FormatNumber(static_cast<double>(value));
}

void JsonBoolPair(CString* out, std::u16string_view name, bool value) {
    AppendName(out, name);
    *out += value ? u"true" : u"false";
}

void JsonNumberPair(CString* out, std::u16string_view name, double value) {
    AppendName(out, name);
    if (std::isfinite(value)) *out += FormatNumber(value);
    else *out += u"null";
}

void JsonStringPair(CString* out, std::u16string_view name, std::u16string_view text) {
    AppendName(out, name);
    *out += u'"';
    AppendJsonEscaped(out, text);
    *out += u'"';
}

bool ResponseToJson(const CToken& value, CString* out) {
    const CMasqueModality* response = ModalityOf(value);
    if (!response) return false;
    ObjectWriter object(out);
    JsonIntPair(object.Next(), u"index", response->m_index);
    JsonStringPair(object.Next(), u"entryCode", response->EC.view());
    JsonStringPair(object.Next(), u"caption", response->GetCaption().view());
    JsonBoolPair(object.Next(), u"isExclusive", response->Exclusive);
    JsonStringPair(object.Next(), u"resourceUrl", response->m_resourceUrl.view());
    JsonNumberPair(object.Next(), u"factor", response->Factor);
    JsonBoolPair(object.Next(), u"isSelected", response->m_isSelected);
    JsonIntPair(object.Next(), u"rank", response->m_rank);
    return true;
}

void QuestionToJson(CMasqueLanguage& language, const CToken& value, CString* out) {
    const int index = value.m_refIndex;
    const CQuestion* q = CMasqueLanguage::QuestionIn(language.m_pQuestionnaire, index);
    if (!q) return;
    CDWordArray loops;
    const bool inLoop = language.m_pQuestionnaire->GetEnclosingLoops(index, loops);
    ObjectWriter object(out);
    JsonStringPair(object.Next(), u"shortcut", q->Shortcut.view());
    JsonStringPair(object.Next(), u"shortCaption", q->GetShortCaption().view());
    JsonStringPair(object.Next(), u"longCaption", q->GetLongCaption().view());
    JsonStringPair(object.Next(), u"type", QuestionTypeName(*q).view());
    JsonNumberPair(object.Next(), u"minValue", q->Min);
    JsonNumberPair(object.Next(), u"maxValue", q->Max);
    JsonBoolPair(object.Next(), u"isAllowDK", q->AllowDK != 0);
    JsonBoolPair(object.Next(), u"isOrdered", q->Ordered != 0);
    JsonBoolPair(object.Next(), u"isInLoop", inLoop);
    const int record = language.RecordOfValue(value);
    if (record >= 0) AppendIterations(language, record, object);
}

bool ValueToJson(CMasqueLanguage& language, const CToken& value, CString* out) {
    if (value.m_arrayDepth == 0) {
        if (value.m_type == VT_Question) QuestionToJson(language, value, out);
        else if (value.m_type == VT_Response) ResponseToJson(value, out);
        else return false;
        return true;
    }
    if (value.m_arrayDepth != 1 || value.m_type != VT_Response || value.m_inVector) return false;
    RunMeter::Walk(value.m_items.size() * RunMeter::kElementUnits);
    *out += u'[';
    bool first = true;
    for (const auto& [key, item] : value.m_items) {
        if (!first) *out += u',';
        first = false;
        if (item->m_arrayDepth != 0 || !ResponseToJson(*item, out)) *out += u"null";
    }
    *out += u']';
    return true;
}

CString CMasqueLanguage::ValueToString(CToken* value) {
    CString text;
    if (ValueToJson(*this, *value, &text)) return text;
    return CTazmoLanguage::ValueToString(value);
}
