// Members of question values at run time: the answer at the value's record,
// the answers of every iteration, the response lists, the loop members, the
// question's own attributes, the code methods, Iteration and the input names.
#include <algorithm>

#include "interview/CMasqueLanguage.h"
#include "interview/KelMembers.h"
#include "interview/CMasqueModality.h"
#include "interview/CMasqueSaisie.h"
#include "interview/QuestionTypeName.h"
#include "interview/SurveyKeywordHandlers.h"
#include "interview/SurveyKeywords.h"
#include "language/EvalHelpers.h"
#include "language/TextUtils.h"
#include "platform/CDWordArray.h"
#include "platform/COleDateTime.h"
#include "platform/CStringArray.h"
#include "platform/IntMath.h"
#include "platform/OleDate.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"

namespace {

// Evaluates what scripts read from a question value, which carries the question's index in
// m_refIndex and its record in the interview in m_number. EvaluateProperty and EvaluateMethod try
// the base language first, then pass on members that need the record. EvaluateQuestionProperty and
// EvaluateInputNameValue are free functions for the question's attributes and for its input names
// and texts. Results are written into the member's own token. Closed answers are stored as
// ";"-separated codes, but Value and AllValues give them as positions counted from 1.
constexpr int kNoResponseOptions = SE_SurveyMember152;

// The token is cleared before the type and number are written; the order matters, as a later Clear
// would act on the new result.
void SetScalar(CToken* token, int type, double number) {
    token->Clear();
    token->m_type = type;
    token->m_number = number;
}

// Text that does not parse becomes NR and not 0, so a script can tell a missing number from an
// answered zero.
double NumberOrNR(const CString& text) {
    double value = 0.0;
    return ParseDouble(text, &value) ? value : NR;
}

// A number argument of a code method as a whole number: rounded half up.
int32_t Rounded(double value) { return DoubleToInt32(value + 0.5); }

// A counter loop's answer is the iteration number itself, while other loops hold an option code
// that has to be looked up. Value and CurrentIteration branch on this.
bool IsCounterLoop(const CQuestion& q) {
    return q.ElementType == CQuestion::Loop && q.QuestionType == CQuestion::LoopCounter;
}

// The question a value names and its record.
struct QuestionAt {
    const CQuestion* question = nullptr;
    int index = -1;
    int record = -1;
};

// The optional text argument of InputName and InputValue.
CString TypeArgument(const CodeVector& code, const CToken* member) {
    // GetOperand handing back the member itself is taken, like null, to mean that the argument was
    // left out. The same double test guards the operands read in the rest of these functions.
    const CToken* argument = CTazmoLanguage::GetOperand(code, member, 1);
    return argument && argument != member ? argument->ToString(0) : CString();
}

// A date question's input: 'D' for a day, 'T' for a time, 0 for neither.
char16_t DateInputKind(const CQuestion& q, const CString& type) {
    // An explicit type wins over the question's DateType and ignores case: "TIME" on a question
    // with DateType 1 gives 'T'. Any other text falls through to DateType.
    if (type.CompareNoCase(u"date") == 0) return u'D';
    if (type.CompareNoCase(u"time") == 0) return u'T';
    switch (q.DateType) {
    case 0: case 1: return u'D';
    case 2: return u'T';
    default: return 0;
    }
}

// The position of each code among the question's entry codes, or NR.
double PositionOfCode(const CStringArray& codes, bool allNumeric, const CToken& value) {
    // Text must equal the entry code exactly. A number is compared by value when all codes are
    // numeric, otherwise as its "%d" text. With codes "01" and "02", the number 2 gives position
    // 2, while the text "2" gives NR.
    if (value.m_type == VT_String) {
        for (int k = 0; k < codes.GetSize(); ++k)
            if (codes[k] == value.m_text) return k + 1;
        return NR;
    }
    const int32_t number = Rounded(value.m_number);
    CString text;
    text.Format(u"%d", number);
    for (int k = 0; k < codes.GetSize(); ++k)
        if (allNumeric ? ParseIntOrZero(codes[k]) == number : codes[k] == text) return k + 1;
    return NR;
}

// The elements of an argument array as scalar values, in key order.
template <class Each>
void ForEachScalar(const CToken& array, Each each) {
    // A vector array holds bare doubles, so one token is refilled for each element; the callback
    // must read it at once and not keep a reference to it.
    if (array.m_inVector) {
        CToken element;
        for (double number : array.m_numbers) {
            element.m_type = array.m_type == VT_Date ? VT_Date : VT_Number;
            element.m_number = number;
            each(element);
        }
        return;
    }
    for (const auto& [key, item] : array.m_items.Get()) each(*item);
}

} // namespace

// Gives a usable record index, or -1 when the value is no question, there is no interview, or the
// number lies outside 0 to count - 1. Callers rely on this: a record of 0 or more means m_pSaisie
// is set, and they use it without a further test.
int CMasqueLanguage::RecordOfValue(const CToken& value) const {
    if (value.m_type != VT_Question || !m_pSaisie) return -1;
    const int32_t record = DoubleToInt32(value.m_number);
    return record >= 0 && record < m_pSaisie->GetResponseCount() ? record : -1;
}

bool CMasqueLanguage::EvaluateProperty(CToken* token, CodeVector& code, int* runError) {
    if (CTazmoLanguage::EvaluateProperty(token, code, runError)) return true;
    // A property with its own handler is left alone here, and false tells the caller that nothing
    // was evaluated.
    if (token->m_kind != TK_Property || token->m_handler) return false;
    const CToken* receiver = GetOperand(code, token, 0);
    if (!receiver || receiver == token) return false;
    // The choice goes by the receiver's static type, not by the type it holds at run time. A
    // response member counts as evaluated whatever EvaluateResponseMember did.
    switch (receiver->m_staticType) {
    case VT_Question: return EvaluateQuestionMember(token, *receiver, runError);
    case VT_Response: EvaluateResponseMember(token, *receiver); return true;
    case VT_KelProperty: return EvaluateKelPropertyObject(this, token, code, runError);
    default: return false;
    }
}

bool CMasqueLanguage::EvaluateMethod(CToken* token, CodeVector& code, int* runError) {
    if (CTazmoLanguage::EvaluateMethod(token, code, runError)) return true;
    if (token->m_kind != TK_Method || token->m_handler) return false;
    return EvaluateQuestionMethod(token, code);
}

// Returns true once a result is in the token. False comes with runError set when options are
// needed but cannot be had, and without it for an id the switch does not know.
bool CMasqueLanguage::EvaluateQuestionMember(CToken* token, const CToken& receiver, int* runError) {
    const int index = receiver.m_refIndex;
    const CQuestion* q = QuestionIn(m_pQuestionnaire, index);
    const int record = RecordOfValue(receiver);
    const int id = IdOf(token);
    if (!q) {
        // CURRENTQUESTION without a current question.
        if (id == SP_Responses || id == SP_AvailableResponses || id == SP_Answers || id == SP_CurrentIteration) {
            *runError = kNoResponseOptions;
            token->Clear();
            return false;
        }
        // The remaining members of a missing question give NR and count as evaluated, so no run
        // error is raised for them.
        SetScalar(token, VT_Number, NR);
        return true;
    }
    // Null when the value has no record, so the branches below have to cope with a missing answer.
    const CReponse* answer = record >= 0 ? m_pSaisie->GetResponseAt(record) : nullptr;
    const bool closed = q->HasModalities();
    std::vector<int> codes;

    switch (id) {
    case SP_Value:
        if (q->ElementType == CQuestion::Loop) {
            // A loop's Value is the place of the iteration. A counter loop gives its stored
            // number, with negatives raised to 0 and no answer giving 0. Other loops give the
            // option's place plus one, so an option found at place 2 gives 3; no answer or an
            // unknown code gives -1.
            double value = IsCounterLoop(*q) ? 0 : -1;
            if (answer && IsCounterLoop(*q)) {
                value = std::max(0, answer->GetIntValue());
            } else if (answer) {
                int position = -1;
                if (FindModalityIndexDirect(*m_pQuestionnaire, index, answer->GetIntValue(), &position) &&
                    position >= 0)
                    value = position + 1;
            }
            SetScalar(token, VT_Number, value);
        } else if (closed) {
            // Without an answer codes stays empty, which gives an empty array for a multiple
            // question and NR for a single one. A first position of 0 also counts as no answer for
            // a single question.
            if (answer) {
                SplitToIntVector(answer->Value, u';', &codes);
                MapCodesToIndexes(this, *m_pQuestionnaire, index, codes);
            }
            if (q->IsMultiple()) {
                token->Clear();
                token->SetNumberArrayFromInts(codes);
            } else {
                SetScalar(token, VT_Number, codes.empty() || codes[0] == 0 ? NR : codes[0]);
            }
        } else if (q->IsNumeric()) {
            SetScalar(token, VT_Number, answer ? NumberOrNR(answer->Value) : NR);
        } else if (q->IsOpen()) {
            token->Clear();
            // The question's UseAsArray, not the answer, decides between text and array, so the
            // kind of result stays the same when there is no answer.
            if (!q->UseAsArray) token->SetString(answer ? answer->Value : CString());
            else if (answer) token->SetStringArrayFromList(answer->Value);
            else token->SetStringArray(CStringArray()); // no answer: no element
        } else if (q->IsDate()) {
            SetScalar(token, VT_Date, answer ? NumberOrNR(answer->Value) : NR);
        } else {
            SetScalar(token, VT_Number, NR);
        }
        return true;

    case SP_AllValues: {
        // Without an interview the count is 0, which keeps the loops below from touching the null
        // m_pSaisie.
        const int count = m_pSaisie ? m_pSaisie->GetResponseCount() : 0;
        if (q->IsOpen()) {
            CStringArray texts;
            for (int i = 0; i < count; ++i) {
                const CReponse& r = *m_pSaisie->GetResponseAt(i);
                // The whole interview is scanned, because one question can have a record in each
                // iteration. A record counts only if it belongs to this question and its state
                // says it holds an answer.
                if (r.QuestionIndex == index && CMasqueSaisie::HoldsAnswer(r.State)) texts.Add(r.Value);
            }
            token->Clear();
            token->SetStringArray(texts);
            return true;
        }
        std::vector<double> numbers;
        std::vector<int> positions;
        for (int i = 0; i < count; ++i) {
            const CReponse& r = *m_pSaisie->GetResponseAt(i);
            if (r.QuestionIndex != index || !CMasqueSaisie::HoldsAnswer(r.State)) continue;
            // The positions of all records go into one flat array: 1 and 3 from one iteration and
            // 2 from the next give 1, 3, 2. Limits between iterations are lost and repeats are
            // kept.
            if (closed) {
                SplitToIntVector(r.Value, u';', &positions);
                MapCodesToIndexes(this, *m_pQuestionnaire, index, positions);
                numbers.insert(numbers.end(), positions.begin(), positions.end());
            } else if (q->IsNumeric() || q->IsDate()) {
                numbers.push_back(NumberOrNR(r.Value));
            }
        }
        token->Clear();
        token->SetNumberArray(numbers);
        // Dates travel as plain numbers, so the array is marked as dates afterwards; ForEachScalar
        // reads this mark to hand its elements on as dates.
        if (!closed && q->IsDate()) token->m_type = VT_Date;
        return true;
    }

    case SP_Responses:
    case SP_AvailableResponses: {
        CObArray objects;
        // Responses and AvailableResponses differ only in the last argument. A failed build
        // becomes a run error and not an empty array.
        if (!BuildResponseObjects(index, record, objects, id == SP_AvailableResponses)) {
            *runError = kNoResponseOptions;
            token->Clear();
            return false;
        }
        token->Clear();
        token->SetObjectArray(objects);
        return true;
    }

    case SP_Answers: {
        // Only a question without options is an error here; a closed question without an answer
        // gives an empty array.
        if (!closed) {
            *runError = kNoResponseOptions;
            token->Clear();
            return false;
        }
        CObArray selected;
        if (answer) {
            CObArray objects;
            BuildResponseObjects(index, record, objects, false);
            CDWordArray answered;
            m_pSaisie->GetCodesAnsweredAt(record, answered);
            DWordArrayToIntVector(answered, &codes);
            MapCodesToIndexes(this, *m_pQuestionnaire, index, codes);
            // Each position takes the object of that option, wherever it is shown;
            // a position met again takes a copy.
            std::vector<CMasqueModality*> byIndex(static_cast<size_t>(objects.GetSize()) + 1, nullptr);
            // The objects are filed by m_index, which counts from 1. The table therefore has one
            // slot more than there are objects, and slot 0 stays null.
            for (int k = 0; k < objects.GetSize(); ++k) {
                auto* object = static_cast<CMasqueModality*>(objects[k]);
                if (object->m_index >= 1 && object->m_index < static_cast<int>(byIndex.size()))
                    byIndex[size_t(object->m_index)] = object;
            }
            std::vector<bool> taken(byIndex.size(), false);
            // The result follows the order of codes, not the order in which the options are shown.
            // Positions 2, 0, 2 give the object of option 2, skip the 0, then add a copy of that
            // object, so that no object is in the array twice.
            for (int position : codes) {
                if (position < 1 || position >= static_cast<int>(byIndex.size())) continue;
                CMasqueModality* object = byIndex[size_t(position)];
                selected.Add(taken[size_t(position)] ? new CMasqueModality(*object) : object);
                taken[size_t(position)] = true;
            }
            // The objects not selected go to nobody, so they are deleted here. Those marked as
            // taken now belong to the array and must be left alone; empty slots are null, which
            // delete accepts.
            for (size_t k = 1; k < byIndex.size(); ++k)
                if (!taken[k]) delete byIndex[k];
        }
        token->Clear();
        token->SetObjectArray(selected);
        return true;
    }

    case SP_ParentLoop: {
        // The result is itself a question value, standing on the first record that
        // GetLoopIterations lists. Outside a loop it carries -1, which RecordOfValue later reads
        // as no record.
        int loopRecord = -1;
        CDWordArray iterations;
        if (record >= 0 && m_pSaisie->GetLoopIterations(record, iterations)) loopRecord = int(iterations[0]);
        SetScalar(token, VT_Question, loopRecord);
        return true;
    }

    case SP_CurrentIteration: {
        token->Clear();
        token->m_type = VT_Response;
        if (!answer) return true; // no response
        const int value = answer->GetIntValue();
        if (IsCounterLoop(*q)) {
            // A counter loop has no option to show for its iteration, so an object is made from an
            // empty CModalite. An answer of 4 gives the caption "4" in the default language and
            // the index 4.
            auto* object = new CMasqueModality(CModalite(), const_cast<CQuestion*>(q));
            object->Exclusive = true;
            CString caption;
            caption.Format(u"%d", value);
            object->SetCaption(m_pQuestionnaire->DefaultLanguage, caption);
            object->m_index = value;
            object->m_responsePosition = record;
            token->m_object = object;
            return true;
        }
        CObArray objects;
        if (!BuildResponseObjects(index, record, objects, false)) {
            *runError = kNoResponseOptions;
            return false;
        }
        // The first object whose ID is the answered code goes to the token and the others are
        // deleted on the spot. If none matches, the token stays a response without an object.
        for (int k = 0; k < objects.GetSize(); ++k) {
            auto* object = static_cast<CMasqueModality*>(objects[k]);
            if (!token->m_object && object->ID == value) token->m_object = object;
            else delete object;
        }
        return true;
    }

    case SP_IsLastIteration: {
        double last = 0;
        if (answer) {
            // The codes answered at the loop under the record's own parent.
            CDWordArray answered;
            m_pSaisie->GetAnsweredCodes(record, answered);
            // The iteration is the last one when its code equals the final entry of the list. With
            // answered codes 2, 5 and 9, the record holding 9 gives 1 and the record holding 5
            // gives 0; no answer or an empty list gives 0.
            if (answered.GetSize() > 0 && static_cast<int>(answered[answered.GetSize() - 1]) == answer->GetIntValue())
                last = 1;
        }
        SetScalar(token, VT_Number, last);
        return true;
    }

    case SP_HasDK: {
        double dk = 0;
        // State 1 is left out because HasNA reports it, and loops never count. An empty value
        // counts for any other question, but a stored -1 only for a closed one, since it can be a
        // real answer to a numeric question.
        if (answer && answer->State != 1 && q->ElementType != CQuestion::Loop)
            dk = answer->Value.IsEmpty() || (closed && answer->GetIntValue() == -1) ? 1 : 0;
        SetScalar(token, VT_Number, dk);
        return true;
    }
    case SP_HasNA:
        SetScalar(token, VT_Number, answer && answer->State == 1 ? 1 : 0);
        return true;

    default:
        return false;
    }
}

bool CMasqueLanguage::EvaluateQuestionMethod(CToken* token, CodeVector& code) {
    const CToken* receiver = GetOperand(code, token, 0);
    if (!receiver || receiver == token || receiver->m_staticType != VT_Question) return false;
    const int index = receiver->m_refIndex;
    const CQuestion* q = QuestionIn(m_pQuestionnaire, index);
    const int id = IdOf(token);
    // The id is tested before the question, so a method not handled here returns false even when
    // the question is missing, instead of passing for evaluated with NR.
    if (id != SM_EntryCodetoIndex && id != SM_IndexToEntryCode && id != SM_IndexToEntryCodeStr && id != SM_Iteration)
        return false;
    if (!q) {
        SetScalar(token, VT_Number, NR);
        return true;
    }

    // Finds the same question's record in other iterations. One code is collected for each
    // enclosing loop, in the order of loops, and the two lists are then searched together, so they
    // must stay in step.
    if (id == SM_Iteration) {
        const int record = RecordOfValue(*receiver);
        CDWordArray loops;
        m_pQuestionnaire->GetEnclosingLoops(index, loops);
        CDWordArray iterations;
        if (record >= 0) m_pSaisie->GetLoopIterations(record, iterations);
        CDWordArray codes;
        // A question outside any loop has no other iteration, so the search is given up before it
        // starts.
        int found = loops.GetSize() > 0 ? 0 : -1;
        for (int k = 0; found == 0 && k < loops.GetSize(); ++k) {
            // Operand 0 is the receiver, hence k + 1. With two loops and only the first argument
            // given, the second level keeps the iteration of the value's own record; if the value
            // has none at that level, the search fails.
            const CToken* argument = GetOperand(code, token, k + 1);
            if (!argument || argument == token) {
                // The iteration the value's record lies in.
                if (k >= iterations.GetSize()) found = -1;
                else codes.Add(static_cast<DWORD>(m_pSaisie->GetResponseAt(int(iterations[k]))->GetIntValue()));
                continue;
            }
            const CQuestion& loop = *QuestionIn(m_pQuestionnaire, static_cast<int>(loops[k]));
            const int32_t value = Rounded(argument->m_number);
            // A numeric loop takes the argument itself as the code. Other loops take a position
            // from 1: with option IDs 10, 20 and 30, the argument 2 gives 20, and 4 ends the
            // search.
            if (loop.IsNumeric()) {
                codes.Add(static_cast<DWORD>(value));
                continue;
            }
            CDWordArray ids;
            loop.GetModalityIDs(ids);
            if (value < 1 || value > ids.GetSize()) found = -1;
            else codes.Add(ids[value - 1]);
        }
        // The interview is tested again because found can still be 0 without one, when all
        // arguments were given. A failed search gives a question value with record -1, not a run
        // error.
        const int result = found == 0 && m_pSaisie ? m_pSaisie->FindResponseInIterations(index, codes, loops) : -1;
        SetScalar(token, VT_Question, result);
        return true;
    }

    const CToken* argument = GetOperand(code, token, 1);
    if (!argument || argument == token) {
        SetScalar(token, VT_Number, NR);
        return true;
    }
    CStringArray codes;
    int width = 0;
    // The entry codes in codes serve both directions: code to position, and position to code.
    // allNumeric settles how PositionOfCode compares numbers.
    const bool allNumeric = CQuestion::GetResponseCodes(*q, codes, width, q->DKEntry, CString());
    if (id == SM_EntryCodetoIndex) {
        // A scalar gives a scalar and an array gives an array of the same length. A code that is
        // not found keeps its place as NR, so results still line up with the argument.
        if (argument->m_arrayDepth == 0) {
            SetScalar(token, VT_Number, PositionOfCode(codes, allNumeric, *argument));
            return true;
        }
        std::vector<double> positions;
        ForEachScalar(*argument, [&](const CToken& e) { positions.push_back(PositionOfCode(codes, allNumeric, e)); });
        token->Clear();
        token->SetNumberArray(positions);
        return true;
    }
    // IndexToEntryCode(Str): the code at a 1-based position, empty outside them.
    auto codeAt = [&](const CToken& position) {
        // A position of 1.5 is rounded to 2. With three codes, positions 0 and 4 give empty text,
        // which the numeric form turns into 0. Only the text form keeps the leading zero of a code
        // such as "01".
        const int32_t k = Rounded(position.m_number);
        return k >= 1 && k <= codes.GetSize() ? codes[k - 1] : CString();
    };
    const bool asText = id == SM_IndexToEntryCodeStr;
    if (argument->m_arrayDepth == 0) {
        const CString text = codeAt(*argument);
        if (asText) SetText(token, text);
        else SetScalar(token, VT_Number, ParseIntOrZero(text));
        return true;
    }
    CStringArray texts;
    std::vector<double> numbers;
    ForEachScalar(*argument, [&](const CToken& e) {
        const CString text = codeAt(e);
        if (asText) texts.Add(text);
        else numbers.push_back(ParseIntOrZero(text));
    });
    token->Clear();
    if (asText) token->SetStringArray(texts);
    else token->SetNumberArray(numbers);
    return true;
}

// Serves several kinds of receiver: responses are passed on first, then those that
// EvaluateKelReceiverMember accepts, and only the rest are read as questions.
bool EvaluateQuestionProperty(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError) {
    const CToken* receiver = CTazmoLanguage::GetOperand(code, member, 0);
    if (receiver && receiver != member) {
        if (receiver->m_staticType == VT_Response) return EvaluateResponseProperty(language, member, code, runError);
        if (EvaluateKelReceiverMember(language, member, code, runError)) return true;
    }
    auto* survey = dynamic_cast<CMasqueLanguage*>(language);
    const CQuestion* q =
        survey && receiver && receiver != member ? CMasqueLanguage::QuestionIn(survey->m_pQuestionnaire,
                                                                               receiver->m_refIndex)
                                                 : nullptr;
    const int id = IdOf(member);
    // A missing question is no error: the four attributes listed give empty text and the others
    // NR.
    if (!q) {
        const bool text = id == SP_Shortcut || id == SP_Type || id == SP_LongCaption || id == SP_ShortCaption;
        if (text) SetText(member, CString());
        else SetScalar(member, VT_Number, NR);
        return true;
    }
    const bool closed = q->HasModalities();
    auto dateOrNR = [](double value) { return value == NR ? NR : value; };
    switch (id) {
    case SP_Shortcut: SetText(member, q->Shortcut); break;
    case SP_Type: SetText(member, QuestionTypeName(*q)); break;
    case SP_LongCaption: SetText(member, q->GetLongCaption()); break;
    case SP_ShortCaption: SetText(member, q->GetShortCaption()); break;
    case SP_Id: SetScalar(member, VT_Number, q->ID); break;
    case SP_Decimals: SetScalar(member, VT_Number, q->Decimals); break;
    case SP_MinDate: SetScalar(member, VT_Date, dateOrNR(q->Min)); break;
    case SP_MaxDate: SetScalar(member, VT_Date, dateOrNR(q->Max)); break;
    case SP_IsDateOnly: SetScalar(member, VT_Number, q->DateType == 1 ? 1 : 0); break;
    case SP_IsTimeOnly: SetScalar(member, VT_Number, q->DateType == 2 ? 1 : 0); break;
    case SP_IsAllowDK: SetScalar(member, VT_Number, q->AllowDK); break;
    case SP_DKEntry: SetText(member, q->DKEntry); break;
    case SP_IsOrdered: SetScalar(member, VT_Number, q->Ordered); break;
    case SP_HasParentLoop: {
        CDWordArray loops;
        // survey can be used without a test here, because q is only set when the cast succeeded.
        SetScalar(member, VT_Number, survey->m_pQuestionnaire->GetEnclosingLoops(receiver->m_refIndex, loops));
        break;
    }
    case SP_MinValue:
        // For a closed question the minimum is 1, or 0 when AllowDK is set. A numeric question
        // gives its own Min, an open one 0, and other kinds NR. MaxValue has no case for open
        // questions, which therefore give NR.
        SetScalar(member, VT_Number, closed ? (q->AllowDK == 0 ? 1 : 0) : q->IsNumeric() ? q->Min : q->IsOpen() ? 0 : NR);
        break;
    case SP_MaxValue:
        SetScalar(member, VT_Number, closed ? q->MaxResponse : q->IsNumeric() ? q->Max : NR);
        break;
    // An unknown id gives a value of type none but still counts as evaluated.
    default: SetScalar(member, VT_None, 0); break;
    }
    return true;
}

// Gives either the name of the question's input or the text it holds. Where nothing applies, such
// as a value without a record, the text stays empty and the call still succeeds.
bool EvaluateInputNameValue(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError) {
    const CToken* receiver = CTazmoLanguage::GetOperand(code, member, 0);
    if (receiver && receiver != member && receiver->m_staticType == VT_Response)
        return ResponseInputName(language, member, code, runError);
    auto* survey = dynamic_cast<CMasqueLanguage*>(language);
    const CQuestion* q =
        survey && receiver && receiver != member ? CMasqueLanguage::QuestionIn(survey->m_pQuestionnaire,
                                                                               receiver->m_refIndex)
                                                 : nullptr;
    CString text;
    if (!q) {
        SetText(member, text);
        return true;
    }
    const int record = survey->RecordOfValue(*receiver);
    const CString type = TypeArgument(code, member);
    const bool name = IdOf(member) == SM_InputName;
    const CMasqueSaisie* saisie = survey->m_pSaisie;
    // A name is a letter for the kind of input followed by the record: a multiple question at
    // record 12 gives "M12", or "L12" when the type argument is "list".
    auto named = [&](const char16_t* letter) { text.Format(u"%s%d", letter, record); };
    if (q->HasModalities()) {
        if (name) named(type.CompareNoCase(u"list") == 0 ? u"L" : q->IsMultiple() ? u"M" : u"U");
        else if (record >= 0) {
            // The codes are stored with ";" between them but handed out joined by commas, so the
            // value is split and joined again. They remain codes and are not turned into
            // positions.
            CStringArray items;
            SplitToStringArray(saisie->GetResponseAt(record)->Value, u';', &items);
            JoinWithComma(&text, items);
        }
    } else if (q->IsNumeric()) {
        if (name) named(u"C");
        else if (record >= 0) text = saisie->GetNumericText(record);
    } else if (q->IsOpen()) {
        if (name) named(u"S");
        else if (record >= 0) text = saisie->GetResponseAt(record)->Value;
    } else if (q->IsDate()) {
        // When neither the type argument nor DateType settles the kind, both the name and the
        // value stay empty.
        const char16_t kind = DateInputKind(*q, type);
        if (name && kind) named(kind == u'D' ? u"D" : u"T");
        else if (!name && kind && record >= 0)
            text = kind == u'D' ? saisie->GetDateText(record) : saisie->GetTimeText(record);
    }
    SetText(member, text);
    return true;
}
