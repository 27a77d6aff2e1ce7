// CMasqueSaisie: the third text pass (answer markers), the answer text of a
// record, the XML lists of options, images and sub-questions, the semi-open
// answers and the display texts of numeric, date and time answers.
#include <climits>
#include <vector>

#include "interview/AnswerMarkers.h"
#include "interview/CMasqueSaisie.h"
#include "interview/TextInsertionHook.h"
#include "interview/TextPassScopes.h"
#include "interview/TextScan.h"
#include "language/LanguageTypes.h"
#include "language/TextUtils.h"
#include "survey/CMarkup.h"
#include "survey/CMediaResource.h"
#include "survey/CModalite.h"
#include "survey/CPropertyList.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"
#include "survey/CSemiOpen.h"

namespace {

constexpr char16_t kMarkerMark[] = u"??";
// The SemiOpenType of the archived semi-open options the responses list shows.
constexpr int16_t kListedSemiOpen = 2;

bool IsLoop(const CQuestion& q) { return q.ElementType == CQuestion::Loop; }
bool IsQuestion(const CQuestion& q) { return q.ElementType == CQuestion::Question; }

// Answered by captions of options: closed questions and loops of types 1 to 3.
bool IsAnsweredByOptions(const CQuestion& q) {
    // The range test relies on the loop types being numbered in sequence from LoopTable to
    // LoopPreliminary. GetResponseText deals with LoopCounter before it asks this, because a
    // counter's value is a position and not a list of option codes.
    if (IsLoop(q)) return q.QuestionType >= CQuestion::LoopTable && q.QuestionType <= CQuestion::LoopPreliminary;
    if (!IsQuestion(q)) return false;
    switch (q.QuestionType) {
    case CQuestion::QuestionClosed:
    case CQuestion::QuestionClosed6:
    case CQuestion::QuestionClosed7:
    case CQuestion::QuestionClosed8: return true;
    default: return false;
    }
}

// Open, numeric and date answers: their value text is the answer, taken as data.
bool IsAnsweredByValue(const CQuestion& q) {
    // This decides two things: GetResponseText returns the stored value unchanged for these
    // questions, and MarkerValue then skips the nested passes, so a marker or expression typed in
    // as an answer stays plain text.
    if (!IsQuestion(q)) return false;
    return q.QuestionType == CQuestion::QuestionOpen || q.QuestionType == CQuestion::QuestionNumeric ||
           q.QuestionType == CQuestion::QuestionDate;
}

CString Decimal(int value) {
    CString text;
    text.Format(u"%d", value);
    return text;
}

// The document without its carriage returns and line feeds.
CString Flattened(const CMarkup& xml) {
    // The line breaks are taken out of a copy of the document, and those inside a caption go as
    // well, so words separated by nothing but a line break run together.
    CString doc = xml.GetDoc();
    doc.Remove(u'\r');
    doc.Remove(u'\n');
    return doc;
}

// The path of an option's image: the resource of its ResourceRef, or the
// resource of the same code in the interview's language; "1" without one.
CString ImageOf(const CQuestionnaire& survey, const CModalite& option, LCID lcid) {
    // The range is checked before the cast, since a negative index would turn into a huge one. A
    // resource with code 0, or one without a match for the language, keeps its own index: with
    // ResourceRef 3 and code 12 found at 7 the path is that of 7, and with no match it is that of
    // 3.
    int index = option.ResourceRef;
    if (index < 0 || static_cast<size_t>(index) >= survey.Resources.size()) return u"1";
    const auto* resource = dynamic_cast<const CMediaResource*>(survey.Resources[static_cast<size_t>(index)]);
    int found = -1;
    if (resource && resource->Code != 0 && survey.FindResource(resource->Code, lcid, &found)) index = found;
    return survey.GetResourcePath(index);
}

} // namespace

// Finds the spans once, computes a value for each and joins them in one step. Inserted values are
// therefore not scanned again at this depth; a value that may hold markers of its own is expanded
// inside MarkerValue at depth + 1, before it is joined in. The text is reassigned after the last
// value is known, so the span offsets stay valid while the values are computed.
void CMasqueSaisie::ReplaceMarkers(CString& text, int position, int itemNumber, const CPropertyList* properties,
                                   int depth) {
    TextPassScope scope(*this);
    if (!EnterTextPass(text, depth)) return;
    const std::vector<DelimitedSpan> spans = FindDelimitedSpans(text, kMarkerMark);
    if (spans.empty()) return;
    // The markers later in the text first, each at the text's own depth.
    std::vector<CString> values(spans.size());
    // The index is unsigned, so it is tested before it is decremented: three spans run as 2, 1, 0.
    // Each value is stored at its span's own index, so the reverse order does not affect where it
    // lands, but it does set the order in which nested expressions run and unknown markers are
    // reported.
    for (size_t i = spans.size(); i-- > 0;)
        values[i] = MarkerValue(spans[i].Inside(text), position, itemNumber, properties, depth);
    text = JoinSpans(text, spans, values);
}

// Resolves a name in a fixed order: question shortcut, then built-in word, then property. A
// question whose shortcut equals a built-in word therefore hides that word, and a question without
// a record yields an empty value instead of falling through to the other two.
CString CMasqueSaisie::MarkerValue(const CString& name, int position, int itemNumber,
                                   const CPropertyList* properties, int depth) {
    int index = -1;
    if (m_pQuestionnaire && m_pQuestionnaire->FindQuestionByShortcut(name, &index) && index >= 0 &&
        static_cast<size_t>(index) < m_pQuestionnaire->Questions.size() &&
        m_pQuestionnaire->Questions[static_cast<size_t>(index)]) {
        const CQuestion& question = *m_pQuestionnaire->Questions[static_cast<size_t>(index)];
        // The nearest record: backward from the one before the position (from
        // the last record at position 0), else forward from the position.
        const int before = position > -1 ? position - 1 : -2;
        // Position 5 searches backward from 4, then forward from 5. Position 0 gives -1, while a
        // negative position gives -2, which keeps "no position" apart from the start at the last
        // record.
        int record = FindResponse(SearchBackward, before, question.ID);
        if (record < 0) record = FindResponse(SearchForward, position, question.ID);
        CString value;
        if (record >= 0) {
            value = GetResponseText(record);
            // Captions may contain expressions and markers, so both passes run on them.
            // Expressions go first, so that markers in their results are still replaced, and the
            // markers run one level deeper, which lets the depth passed to EnterTextPass grow when
            // captions refer to each other.
            if (!IsAnsweredByValue(question)) {
                ValueScope nested(*this);
                EvaluateInlineExpressions(value, position, nullptr, 0);
                ReplaceMarkers(value, position, itemNumber, properties, depth + 1);
            }
        }
        return Inserted(InsertedValue::AnswerText, value);
    }

    const MarkerWord word = FindMarkerWord(name);
    // At the end of the tree (a routing target without question) a position
    // past the records counts as none for the lists of a record.
    const bool given = position != -1 && !(m_markersAtEndOfTree && position >= GetResponseCount());
    CString value;
    switch (word) {
    case MarkerWord::AgentName: value = m_agentName; break;
    case MarkerWord::CallInfo: value = m_callInfo; break;
    case MarkerWord::Date: value = COleDateTime::GetCurrentTime().Format(VAR_DATEVALUEONLY, 0); break;
    case MarkerWord::Time: value = COleDateTime::GetCurrentTime().Format(VAR_TIMEVALUEONLY, 0); break;
    case MarkerWord::ResponseNo: value = Decimal(position); break;
    case MarkerWord::Seed: value = Decimal(m_nSeed); break;
    case MarkerWord::ItemNo: value = Decimal(itemNumber); break;
    case MarkerWord::SemiOpensAsXml:
        // With 10 records and m_markersAtEndOfTree set, position 10 is not given and the list
        // stays empty. Without that flag the same position reaches GetResponseAt, which raises.
        if (given) {
            GetResponseAt(position); // raises outside the tree
            if (CQuestion* q = GetQuestionOfResponse(position)) value = GetResponsesXml(q);
        }
        break;
    case MarkerWord::ImagesAsXml:
    case MarkerWord::LoopImagesAsXml:
    case MarkerWord::LoopLoopImagesAsXml:
    case MarkerWord::LabelsAsXml:
    case MarkerWord::LoopLabelsAsXml:
    case MarkerWord::LoopLoopLabelsAsXml: {
        if (!given) break;
        const int level = MarkerLoopLevel(word);
        // Level 0 describes the record itself; level 1 takes iterations[0] and level 2
        // iterations[1]. With iterations 8 and 3, a level 2 word describes record 3. A record
        // inside fewer loops than the level asks for yields an empty value.
        int record = position;
        if (level > 0) {
            CDWordArray iterations;
            GetResponseAt(position); // raises outside the tree
            if (!GetLoopIterations(position, iterations) || iterations.GetSize() < level) break;
            record = static_cast<int>(iterations[level - 1]);
        }
        const bool images = word == MarkerWord::ImagesAsXml || word == MarkerWord::LoopImagesAsXml ||
                            word == MarkerWord::LoopLoopImagesAsXml;
        value = images ? GetImagesXml(record) : GetLabelsXml(record);
        break;
    }
    case MarkerWord::SubQuestionsAsXml:
        if (given) value = GetSubQuestionsXml(position);
        break;
    case MarkerWord::ResPath: value = m_resourcePath; break;
    case MarkerWord::None:
        // The host is told about names that neither a question, a word nor a property resolves.
        // The value is emptied again because the failed lookup was handed its address.
        if (!properties || !properties->GetValue(name, &value)) {
            value.Empty();
            NotifyUnknownMarker(name);
        }
        break;
    }
    if (IsExpandedMarker(word) && !value.IsEmpty()) {
        ValueScope nested(*this);
        ReplaceMarkers(value, position, itemNumber, properties, depth + 1);
    }
    return Inserted(InsertedValue::MarkerValue, value);
}

// Closed answers store option codes separated by semicolons, and the captions follow the stored
// order, not the order of the options: "3;1" gives the caption of option 3, then that of option 1,
// joined by a comma. A code that matches no option is skipped.
CString CMasqueSaisie::GetResponseText(int record) const {
    const CReponse& response = *GetResponseAt(record);
    const CQuestion* q = GetQuestionOfResponse(record);
    if (!q) return CString();
    if (IsAnsweredByValue(*q)) return response.Value;
    std::vector<CModalite*> options;
    if (IsLoop(*q) && q->QuestionType == CQuestion::LoopCounter) {
        int n = 0;
        if (!ParseInt(response.Value.view(), &n)) return CString();
        q->GetModalities(options);
        // The value counts from 1, so "2" picks options[1]. The test for n < 1 has to precede the
        // unsigned comparison.
        if (n < 1 || static_cast<size_t>(n) > options.size() || !options[size_t(n - 1)]) return CString();
        return options[size_t(n - 1)]->GetCaption();
    }
    if (!IsAnsweredByOptions(*q)) return CString();
    q->GetModalities(options);
    std::vector<int> codes;
    SplitToIntVector(response.Value, u';', &codes);
    CString text;
    for (int code : codes) {
        for (const CModalite* option : options) {
            if (!option || option->ID != code) continue;
            if (!text.IsEmpty()) text += u", ";
            text += option->GetCaption();
            break;
        }
    }
    return text;
}

// Lists the question's own semi-open options first, then the answers given in this interview. The
// line breaks of the document are kept here, unlike in the other lists.
CString CMasqueSaisie::GetResponsesXml(CQuestion* question) const {
    if (!question) return CString();
    CMarkup xml;
    xml.AddElem(u"responses");
    xml.IntoElem();
    for (CObject* ob : question->SemiOpens) {
        const auto* option = dynamic_cast<const CSemiOpen*>(ob);
        if (option && option->SemiOpenType == kListedSemiOpen) xml.AddElem(u"response", option->GetCaption());
    }
    CObArray answers;
    GetSemiOpenAnswers(question, answers);
    for (CObject* ob : answers) xml.AddElem(u"response", static_cast<const CSemiOpen*>(ob)->GetCaption());
    // GetSemiOpenAnswers fills the array with copies that belong to its caller, so they are freed
    // once their captions are in the document.
    CObjet::DeleteAll(answers);
    return xml.GetDoc();
}

// The output array owns its elements: whatever it holds on entry is deleted, even when the
// question is null. It must therefore never hold objects that belong to someone else.
void CMasqueSaisie::GetSemiOpenAnswers(CQuestion* question, CObArray& out) const {
    CObjet::DeleteAll(out);
    if (!question) return;
    for (CObject* ob : m_semiOpens) {
        const auto* answer = dynamic_cast<const CSemiOpen*>(ob);
        if (!answer || answer->QuestionID != question->ID) continue;
        auto* copy = new CSemiOpen(*answer);
        // The owner is set on the copy, so the stored answer keeps its own.
        copy->Owner = question;
        out.Add(copy);
    }
}

CString CMasqueSaisie::GetImagesXml(int record) { return ImagesOrLabelsXml(record, true); }

CString CMasqueSaisie::GetLabelsXml(int record) { return ImagesOrLabelsXml(record, false); }

CString CMasqueSaisie::ImagesOrLabelsXml(int record, bool images) {
    GetResponseAt(record); // raises outside the tree
    const CQuestion* q = GetQuestionOfResponse(record);
    if (!q) return CString();
    CDWordArray ids;
    q->GetModalityIDs(ids);
    // The flags follow the sequence of GetModalityIDs, while the pointers come from GetModalities.
    // Both must list the options in the same sequence, or the wrong ones are hidden.
    std::vector<BYTE> hidden(static_cast<size_t>(ids.GetSize()), 0);
    GetLinkedAvailability(record, ids, hidden, ids.GetSize());
    // The order is computed over the options themselves: it only moves pointers.
    std::vector<CModalite*> options;
    q->GetModalities(options);
    CObArray order;
    for (CModalite* option : options) order.Add(option);
    CDWordArray positions;
    int shown = 0;
    GetDisplayOrder(q, record, order, positions, &shown);
    CMarkup xml;
    xml.AddElem(images ? u"images" : u"labels");
    xml.IntoElem();
    for (int i = 0; i < shown && i < order.GetSize() && i < positions.GetSize(); ++i) {
        // The position leads from the display order back to the original index that the flags use.
        // With positions 1, 0 and flags 1, 0, the first option displayed has original index 1 and
        // is listed; the second has index 0 and is skipped.
        const size_t from = positions[i];
        if (from < hidden.size() && hidden[from]) continue;
        const auto* option = static_cast<const CModalite*>(order[i]);
        if (!option) continue;
        if (images) xml.AddElem(u"image", ImageOf(*m_pQuestionnaire, *option, m_lcid));
        else xml.AddElem(u"label", option->GetCaption());
    }
    return Flattened(xml);
}

CString CMasqueSaisie::GetSubQuestionsXml(int record) const {
    const CReponse& response = *GetResponseAt(record);
    const CQuestion* q = GetQuestionOfResponse(record);
    if (!q) return CString();
    CMarkup xml;
    xml.AddElem(u"questions");
    xml.IntoElem();
    const auto& questions = m_pQuestionnaire->Questions;
    // Questions are stored depth first, so the descendants directly follow their parent. For a
    // parent at level 1 followed by levels 2, 3, 2, 1, the two at level 2 are listed, the one at
    // level 3 is passed over, and the next level 1 ends the walk. An empty slot ends it too.
    for (size_t j = static_cast<size_t>(response.QuestionIndex) + 1; j < questions.size(); ++j) {
        const CQuestion* next = questions[j];
        if (!next || next->Level <= q->Level) break;
        if (next->Level == q->Level + 1) xml.AddElem(u"question", next->Shortcut);
    }
    return Flattened(xml);
}

CString CMasqueSaisie::GetNumericText(int record) const {
    const CReponse& response = *GetResponseAt(record);
    if (response.State == StateNoAnswer || response.State == StateLastAnswered) return CString();
    const CQuestion* q = GetQuestionOfResponse(record);
    if (!q) return CString();
    if (IsQuestion(*q) && q->QuestionType == CQuestion::QuestionNumeric) {
        if (response.State == StateNotAsked) return CString();
        // A numeric question that was asked but has no value shows its DKEntry text; the state
        // test above keeps that text away from questions not yet asked.
        if (response.Value.IsEmpty()) return q->DKEntry;
        return FormatNumberForLocale(response.Value, m_lcid);
    }
    if (IsLoop(*q) && q->QuestionType == CQuestion::LoopCounter) {
        CDWordArray codes;
        GetAnsweredCodes(record, codes);
        // A count of zero shows as "0" once the loop was asked and as nothing before that. Codes
        // already present are counted in either case.
        if (codes.GetSize() > 0 || response.State != StateNotAsked) return Decimal(codes.GetSize());
    }
    return CString();
}

namespace {

// The answer's value text as a date, when it reads as a number other than NR.
bool AnswerDate(const CReponse& response, COleDateTime* date) {
    if (response.State == CMasqueSaisie::StateNoAnswer || response.State == CMasqueSaisie::StateLastAnswered)
        return false;
    double value = 0;
    // On failure the caller's date is left untouched. The number counts days from 30 December
    // 1899, with the time as the fraction: 2.75 is 1 January 1900 at 18:00.
    if (!ParseDouble(response.Value, &value) || value == NR) return false;
    *date = COleDateTime(value);
    return true;
}

} // namespace

CString CMasqueSaisie::GetDateText(int record) const {
    COleDateTime date;
    if (!AnswerDate(*GetResponseAt(record), &date)) return CString();
    // This uses the interview's language, whereas the Date marker formats the current day with
    // locale 0.
    return date.Format(VAR_DATEVALUEONLY, m_lcid);
}

CString CMasqueSaisie::GetTimeText(int record) const {
    COleDateTime date;
    if (!AnswerDate(*GetResponseAt(record), &date)) return CString();
    const int hour = date.GetHour(), minute = date.GetMinute();
    // The parts of an invalid date come back negative, and such a date gives an empty text.
    // Seconds are dropped, not rounded: 9:05:59 becomes "09:05".
    if (hour < 0 || minute < 0) return CString();
    CString text;
    text.Format(u"%02d:%02d", hour, minute);
    return text;
}
