// The quota functions: the argument "shortcut[:code];..." read into pairs of
// question ID and code, matched against the interview's quota text (quotas
// ";"-separated, conditions "|"-separated, each "ID:code") and quota-to-do
// text (lines ";"-separated, each "conditions=number").
#include <vector>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueSaisie.h"
#include "interview/SurveyFunctions.h"
#include "language/ArrayMethods.h"
#include "language/EvalHelpers.h"
#include "language/TextUtils.h"
#include "platform/CDWordArray.h"
#include "platform/CStringArray.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"

namespace {

// Answers quota questions by comparing ordered lists of ID and code pairs. QuotaReader builds one
// list from the script's argument, ReadConditions and ReadToDoLine build the others from the
// interview's texts, and SameStart compares them. Order counts: "1:2|3:4" does not match an
// argument that names question 3 first. Three evaluators store a flag, a number or a list in the
// call, while ParseShortcutCodeList returns one option position chosen by rank.
struct QuotaPair {
    int32_t id;
    int32_t code;
    bool operator==(const QuotaPair&) const = default;
};
using QuotaPairs = std::vector<QuotaPair>;

// What one entry of the argument gave.
enum class EntryRead { Added, Nothing, UnknownWithCode };

// One quota-argument reading, with the language that notifies and finds answers.
class QuotaReader {
public:
    explicit QuotaReader(CMasqueLanguage& language)
        : m_survey(language.m_pQuestionnaire), m_saisie(language.m_pSaisie) {}

    // Must hold before the other methods are used, as they follow both pointers without testing
    // them.
    bool Ready() const { return m_survey && m_saisie; }
    const CMasqueSaisie& Saisie() const { return *m_saisie; }

    // The question of the shortcut; null, with WM_UNKNOWN_QUESTION, when none.
    const CQuestion* FindQuestion(const CString& shortcut, const CString& argument) const {
        int index = -1;
        // An unknown shortcut and an index without a question end in the same notice, which also
        // gets the whole argument.
        if (m_survey->FindQuestionByShortcut(shortcut, &index))
            if (const CQuestion* q = CMasqueLanguage::QuestionIn(m_survey, index)) return q;
        m_saisie->NotifyUnknownQuestion(shortcut, argument);
        return nullptr;
    }

    // "shortcut:code" gives (ID, code); "shortcut" alone (ID, the 1-based place
    // of the code its first record holds among its option IDs).
    EntryRead ReadEntry(const CString& entry, const CString& argument, QuotaPairs* pairs) const {
        CStringArray parts;
        SplitToStringArray(entry, u':', &parts);
        // An entry such as "a:1:2" is dropped without a notice, before its shortcut is looked up.
        if (parts.GetSize() > 2) return EntryRead::Nothing;
        CString shortcut = parts.IsEmpty() ? CString() : parts[0];
        shortcut.Trim();
        const CQuestion* q = FindQuestion(shortcut, argument);
        // The two results differ for ParseShortcutCodeList, which gives up on an unknown question
        // with a code but goes on past one without.
        if (!q) return parts.GetSize() == 2 ? EntryRead::UnknownWithCode : EntryRead::Nothing;
        if (parts.GetSize() == 2) {
            pairs->push_back({q->ID, ParseIntOrZero(parts[1].GetString())});
            return EntryRead::Added;
        }
        // Without a code, the answer in the question's first record is used, provided it is a
        // whole number and one of the question's codes. An answer of 20 among option IDs 10, 20
        // and 30 has place 1 and gives the code 2.
        const int record = m_saisie->FindResponse(CMasqueSaisie::SearchFromFirst, 0, q->ID);
        if (record < 0 || record >= m_saisie->GetResponseCount()) return EntryRead::Nothing;
        int code = 0;
        if (!ParseInt(m_saisie->GetResponseAt(record)->Value.view(), &code)) return EntryRead::Nothing;
        int place = -1;
        if (!m_saisie->IsCodeOfQuestion(q, code, &place)) return EntryRead::Nothing;
        pairs->push_back({q->ID, place + 1});
        return EntryRead::Added;
    }

    QuotaPairs ReadArgument(const CString& argument) const {
        QuotaPairs pairs;
        CStringArray entries;
        SplitToStringArray(argument, u';', &entries);
        // The result of each entry is ignored, so an entry that cannot be read is simply left out
        // and the list gets shorter: "a:1;zz:2;b:3" with zz unknown gives two pairs.
        for (const CString& entry : entries) ReadEntry(entry, argument, &pairs);
        return pairs;
    }

private:
    const CQuestionnaire* m_survey;
    const CMasqueSaisie* m_saisie;
};

// "ID:code|ID:code..." with both read by ParseIntOrZero.
QuotaPairs ReadConditions(const CString& text) {
    QuotaPairs conditions;
    CStringArray items, parts;
    SplitToStringArray(text, u'|', &items);
    for (const CString& item : items) {
        SplitToStringArray(item, u':', &parts);
        // A missing half becomes 0, so "12" gives the pair 12 and 0.
        conditions.push_back({parts.GetSize() > 0 ? ParseIntOrZero(parts[0].GetString()) : 0,
                              parts.GetSize() > 1 ? ParseIntOrZero(parts[1].GetString()) : 0});
    }
    return conditions;
}

// The first count conditions are the first count pairs, in order.
bool SameStart(const QuotaPairs& conditions, const QuotaPairs& pairs, size_t count) {
    // Lists shorter than count never match. Either list may be longer, so a caller that wants a
    // full match has to compare the sizes itself.
    if (conditions.size() < count || pairs.size() < count) return false;
    for (size_t k = 0; k < count; ++k)
        if (!(conditions[k] == pairs[k])) return false;
    return true;
}

// A quota-to-do line: its conditions and the text of its number.
struct ToDoLine {
    QuotaPairs conditions;
    CString number;
};

ToDoLine ReadToDoLine(const CString& line) {
    CStringArray parts;
    SplitToStringArray(line, u'=', &parts);
    // "1:2|3:4=15" gives two conditions and the text "15"; without "=" the number is empty text.
    return {ReadConditions(parts.GetSize() > 0 ? parts[0] : CString()), parts.GetSize() > 1 ? parts[1] : CString()};
}

bool IsStringScalar(const CToken* t) { return t && t->IsString(); }

} // namespace

void EvaluateIsQuotaFullFor(CMasqueLanguage& language, CToken* call, const CToken* argument) {
    if (!IsStringScalar(argument)) {
        CTazmoLanguage::SetNone(call);
        return;
    }
    double full = 0;
    const QuotaReader reader(language);
    if (reader.Ready()) {
        // Empty text asks about the interview as a whole. A text that gives no pairs leaves the
        // result at 0 and is not treated like the empty one.
        if (argument->m_text.IsEmpty()) {
            full = CMasqueLanguage::IsQuotaReached(&language, reader.Saisie()) ? 1 : 0;
        } else if (const QuotaPairs pairs = reader.ReadArgument(argument->m_text); !pairs.empty()) {
            CStringArray quotas;
            SplitToStringArray(reader.Saisie().m_quotas, u';', &quotas);
            for (const CString& quota : quotas) {
                const QuotaPairs conditions = ReadConditions(quota);
                // The sizes must agree, so a quota with a further condition does not count: the
                // single pair 5:1 does not match "5:1|6:2".
                if (conditions.size() == pairs.size() && SameStart(conditions, pairs, pairs.size())) {
                    full = 1;
                    break;
                }
            }
        }
    }
    CTazmoLanguage::SetNumber(call, full);
}

void EvaluateQuotaToDo(CMasqueLanguage& language, CToken* call, const CToken* argument) {
    if (!IsStringScalar(argument)) {
        CTazmoLanguage::SetNone(call);
        return;
    }
    // The result stays 1 without an interview, with an empty argument or when no line matches. The
    // first matching line decides, and one without a readable number gives 0.
    double toDo = 1;
    const QuotaReader reader(language);
    if (reader.Ready() && !argument->m_text.IsEmpty()) {
        const QuotaPairs pairs = reader.ReadArgument(argument->m_text);
        CStringArray lines;
        SplitToStringArray(reader.Saisie().m_quotasToDo, u';', &lines);
        for (const CString& text : lines) {
            const ToDoLine line = ReadToDoLine(text);
            if (line.conditions.size() == pairs.size() && SameStart(line.conditions, pairs, pairs.size())) {
                toDo = ParseIntOrZero(line.number.GetString());
                break;
            }
        }
    }
    CTazmoLanguage::SetNumber(call, toDo);
}

void EvaluateAvailableQuota(CMasqueLanguage& language, CToken* call, const CToken* argument) {
    if (!IsStringScalar(argument)) {
        CTazmoLanguage::SetNone(call);
        return;
    }
    std::vector<double> available;
    const QuotaReader reader(language);
    const QuotaPairs pairs = reader.Ready() ? reader.ReadArgument(argument->m_text) : QuotaPairs();
    int index = -1;
    // The last pair only names the question whose options are listed; its code plays no part. For
    // "a:1;b:1", where b has three options and one quota joins a:1 with b:2, the result is 1 and
    // 3.
    if (!pairs.empty() && language.m_pQuestionnaire->FindQuestionIndexByID(pairs.back().id, &index)) {
        const CQuestion* q = CMasqueLanguage::QuestionIn(language.m_pQuestionnaire, index);
        CDWordArray ids;
        if (q) q->GetModalityIDs(ids);
        std::vector<bool> taken(static_cast<size_t>(ids.GetSize()), false);
        CStringArray quotas;
        SplitToStringArray(reader.Saisie().m_quotas, u';', &quotas);
        for (const CString& quota : quotas) {
            const QuotaPairs conditions = ReadConditions(quota);
            // Equal sizes also make sure that conditions has a last element, since pairs is not
            // empty here.
            if (conditions.size() != pairs.size() || !SameStart(conditions, pairs, pairs.size() - 1)) continue;
            const QuotaPair& last = conditions.back();
            if (q && last.id == q->ID && last.code >= 1 && last.code <= ids.GetSize())
                taken[static_cast<size_t>(last.code) - 1] = true;
        }
        for (size_t k = 0; k < taken.size(); ++k)
            if (!taken[k]) available.push_back(static_cast<double>(k) + 1.0);
    }
    call->Clear();
    call->SetNumberArray(available);
}

// The entries before the last set the conditions, and the last is a bare shortcut whose options
// are ranked by their number to do. Whatever prevents the ranking gives 1, the first position.
int CMasqueLanguage::ParseShortcutCodeList(const CString& argument, int rank) {
    const QuotaReader reader(*this);
    if (!reader.Ready()) return 1;
    CStringArray items;
    SplitToStringArray(argument, u';', &items);
    QuotaPairs pairs;
    for (int k = 0; k + 1 < items.GetSize(); ++k)
        if (reader.ReadEntry(items[k], argument, &pairs) == EntryRead::UnknownWithCode) return 1;
    CString ranked = items.IsEmpty() ? CString() : items[items.GetSize() - 1];
    ranked.Trim();
    const CQuestion* q = reader.FindQuestion(ranked, argument);
    if (!q) return 1;

    CDWordArray ids;
    q->GetModalityIDs(ids);
    const int m = ids.GetSize();
    // Options without a line keep 0. When several lines match one option, the last one wins,
    // unlike in EvaluateQuotaToDo.
    std::vector<double> toDo(static_cast<size_t>(m), 0.0);
    CStringArray lines;
    SplitToStringArray(m_pSaisie->m_quotasToDo, u';', &lines);
    for (const CString& text : lines) {
        const ToDoLine line = ReadToDoLine(text);
        if (line.conditions.size() != pairs.size() + 1 || !SameStart(line.conditions, pairs, pairs.size())) continue;
        const QuotaPair& last = line.conditions.back();
        if (last.id == q->ID && last.code >= 1 && last.code <= m)
            toDo[static_cast<size_t>(last.code) - 1] = ParseIntOrZero(line.number.GetString());
    }
    // Has to come before the final lookup, where a rank above m would give a negative index. It
    // also covers a question without options for any rank from 1 up.
    if (rank > m) return 1;
    std::vector<int> responses(static_cast<size_t>(m));
    for (int k = 0; k < m; ++k) responses[static_cast<size_t>(k)] = k + 1;
    // The positions 1 to m are sorted along with the numbers, so each number keeps its option. The
    // ranks are read from the end: with three options, rank 1 takes the last entry and rank 3 the
    // first.
    SortWithIndices(toDo, responses);
    return responses[static_cast<size_t>(m - rank)];
}
