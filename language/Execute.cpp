// The execution engine: runs compiled code once, each token computing its value
// in place from the tokens its operands name; Control tokens move the position.
#include <algorithm>
#include <new>

#include "language/CTazmoLanguage.h"
#include "language/EvalHelpers.h"
#include "language/NumberLookup.h"
#include "language/RunMeter.h"
#include "platform/CMemoryException.h"
#include "platform/IntMath.h"

namespace {

// NR counts as false just as 0 does; other numbers, negative ones included, are true.
bool IsTrue(double v) { return v != 0.0 && v != NR; }

// Moves the run to target (the loop adds 1 after each token). A target outside
// the code ends the run rather than reading past it.
int JumpPosition(int target, int codeSize) { return (target >= 0 && target <= codeSize) ? target - 1 : codeSize - 1; }

void JumpTo(int target, int codeSize, int* position) { *position = JumpPosition(target, codeSize); }

// An operand the token does not have gives -1, which GetOperand turns into null and JumpTo into
// the end of the run.
int OperandIndex(const CToken* t, int k) { return k < t->m_operands.GetSize() ? OperandAt(t, k) : -1; }

// Operand k of t as GetOperand finds it: an absent index (0xFFFFFFFF) or one past the
// code gives null.
inline CToken* OperandOf(const CodeVector& code, const CToken* t, int k) {
    if (k >= t->m_operands.GetSize()) return nullptr;
    const DWORD index = t->m_operands.GetAt(k);
    return index < code.size() ? code[index] : nullptr;
}

// Two Number scalars, as the operators and comparisons test them first.
inline bool NumberPair(const CToken* l, const CToken* r) { return l && r && l->IsNumber() && r->IsNumber(); }

bool IsMarker(double v) { return v == NR || v == NotAsked; }

// The marker a computation with a marker gives: NotAsked wins over NR.
double MarkerOf(double l, double r) { return (l == NotAsked || r == NotAsked) ? NotAsked : NR; }

// The arithmetic of two Number scalars as the value operators compute it; false for
// the operators they do not apply to.
inline bool NumberArithmetic(int id, double a, double b, double* v) {
    const bool marker = IsMarker(a) || IsMarker(b);
    switch (id) {
    case AO_Add: *v = marker ? MarkerOf(a, b) : a + b; return true;
    case AO_Subtract: *v = marker ? MarkerOf(a, b) : a - b; return true;
    case AO_Multiply: *v = marker ? MarkerOf(a, b) : a * b; return true;
    case AO_Divide: *v = marker ? MarkerOf(a, b) : (b == 0.0 ? NR : a / b); return true;
    case AO_Mod:
        if (marker) {
            *v = MarkerOf(a, b);
        } else if (b == 0.0) {
            *v = NR;
        } else {
            const int32_t divisor = DoubleToInt32(b);
            *v = divisor == 0 ? NR : ModInt32(DoubleToInt32(a), divisor);
        }
        return true;
    default: return false;
    }
}

// The comparison of two Number scalars as the comparison operators decide it; false
// for the set operators, which go the general way.
inline bool NumberComparison(int id, double a, double b, bool* value) {
    switch (id) {
    case CO_Equal: case CO_HasAllAndNoOther: case CO_HasAll: *value = a == b; return true;
    case CO_NotEqual: *value = !(a == b); return true;
    case CO_Less: *value = b > a; return true;
    case CO_LessOrEqual: *value = b >= a; return true;
    case CO_Greater: *value = a > b; return true;
    case CO_GreaterOrEqual: *value = a >= b; return true;
    default: return false;
    }
}

// A Number scalar written over the value fields, as the value operators write one.
inline void WriteNumberFields(CToken* t, double v) {
    t->m_type = VT_Number;
    t->m_arrayDepth = 0;
    t->m_inVector = 0;
    t->m_number = v;
}

// The type is written last because SetNumber resets it to VT_Number; this is how a date literal
// ends up as VT_Date.
void SetNumberScalar(CToken* t, int type, double number) {
    CTazmoLanguage::SetNumber(t, number);
    t->m_type = type;
}

bool BothNumberScalars(const CToken& l, const CToken& r) { return l.IsNumber() && r.IsNumber(); }

// Number values of depth at most 1 on both sides: the operands of the set operators.
bool BothNumberSets(const CToken& l, const CToken& r) {
    return l.m_type == VT_Number && r.m_type == VT_Number && l.m_arrayDepth <= 1 && r.m_arrayDepth <= 1;
}

// The units of a value, as the step limit counts a walk over it.
uint64_t WalkedBy(const CToken* t) {
    if (!t) return 0;
    if (t->m_arrayDepth > 0)
        return static_cast<uint64_t>(t->GetCount()) * (t->m_inVector ? RunMeter::kNumberUnits : RunMeter::kElementUnits);
    return t->m_type == VT_String ? static_cast<uint64_t>(t->m_text.GetLength()) : 0;
}

// The operands of a token, as a built-in or an operator walks them.
void CountOperands(const CodeVector& code, const CToken* t, bool textsToo) {
    uint64_t items = 0;
    for (int k = 0; k < t->m_operands.GetSize(); ++k) {
        const CToken* operand = CTazmoLanguage::GetOperand(code, t, k);
        if (operand && operand != t && (textsToo || operand->m_arrayDepth > 0)) items += WalkedBy(operand);
    }
    RunMeter::Walk(items);
}

// A loop goes on while its counter is at most its bound; a NaN on either side ends it.
bool PastBound(double counter, double bound) { return !(counter <= bound); }

// One token of the code as the run loop reads it: its kind, id and first two
// operands looked up once, and for a jump the loop position it moves to.
struct DecodedToken {
    CToken* token = nullptr;
    CToken* first = nullptr;
    CToken* second = nullptr;
    int operandCount = 0;
    int kind = 0;
    int id = 0;
    int next = 0;
    bool ready = false;
};

// The operand of a Control token that names where it jumps (-1: none).
int JumpOperand(int id) {
    switch (id) {
    case CC_Jump: return 0;
    case CC_JumpIfFalse: return 1;
    case CC_ForTest:
    case CC_AggregateStep: return 2;
    default: return -1;
    }
}

void Decode(const CodeVector& c, int i, int n, DecodedToken* d) {
    CToken* t = c[static_cast<size_t>(i)];
    d->token = t;
    d->ready = true;
    if (!t) return;
    d->kind = t->m_kind;
    d->operandCount = t->m_operands.GetSize();
    d->first = OperandOf(c, t, 0);
    d->second = OperandOf(c, t, 1);
    switch (d->kind) {
    case TK_Arithmetic:
    case TK_Comparison:
    case TK_Logical: d->id = IdOf(t); break;
    case TK_Control: {
        d->id = IdOf(t);
        const int k = JumpOperand(d->id);
        if (k >= 0) d->next = JumpPosition(OperandIndex(t, k), n);
        break;
    }
    default: break;
    }
}

} // namespace

// Null stands both for an operand the token lacks and for an index outside the code, so callers
// need only one test. A slot of the code may also hold null itself.
CToken* CTazmoLanguage::GetOperand(const CodeVector& code, const CToken* token, int k) {
    const int index = OperandIndex(token, k);
    return index >= 0 && index < static_cast<int>(code.size()) ? code[static_cast<size_t>(index)] : nullptr;
}

void CTazmoLanguage::SetNone(CToken* token) {
    token->Clear();
    token->m_type = VT_None;
}

void CTazmoLanguage::SetNumber(CToken* token, double number) {
    if ((token->m_items.HasStorage() && !token->m_items.empty()) ||
        (token->m_numbers.HasStorage() && !token->m_numbers.empty()) || token->m_object || !token->m_text.IsEmpty())
        token->Clear();
    token->m_type = VT_Number;
    token->m_arrayDepth = 0;
    token->m_inVector = 0;
    token->m_number = number;
}

bool CTazmoLanguage::Execute(CodeVector* code, CToken** result, int* runError, void* context) {
    m_runContext = context;
    if (!code || code->empty()) return false;
    int unusedRunError = 0;
    if (!runError) runError = &unusedRunError;
    RunMeter meter(m_stepLimit, m_memoryLimit);
    // A limit passed inside a token, or storage the system refuses, stops the run
    // with the run error of the limit; the values computed so far stay.
    try {
        return Run(*code, result, runError, meter);
    } catch (const RunLimitReached& stop) {
        *runError = stop.code;
    } catch (const CMemoryException&) {
        *runError = SE_MemoryBudgetExceeded;
    } catch (const std::bad_alloc&) {
        *runError = SE_MemoryBudgetExceeded;
    }
    return false;
}

bool CTazmoLanguage::Run(CodeVector& c, CToken** result, int* runError, RunMeter& meter) {
    const int n = static_cast<int>(c.size());
    // Made at the first move back: code that runs again reads each token decoded once.
    // Code that runs straight through decodes each token as it runs it.
    std::vector<DecodedToken> table;
    DecodedToken local;
    for (int i = 0; i < n; ++i) {
        if (!meter.Step()) {
            *runError = SE_StepLimitReached;
            return false;
        }
        const DecodedToken* d = &local;
        if (table.empty()) {
            Decode(c, i, n, &local);
        } else {
            DecodedToken& slot = table[static_cast<size_t>(i)];
            if (!slot.ready) Decode(c, i, n, &slot);
            d = &slot;
        }
        CToken* t = d->token;
        if (!t) continue;
        const int before = i;
        switch (d->kind) {
        case TK_Number: SetNumberScalar(t, VT_Number, t->m_value); break;
        case TK_DateLiteral: SetNumberScalar(t, VT_Date, t->m_value); break;
        case TK_String:
            if (!t->m_items.empty() || !t->m_numbers.empty() || t->m_object) t->Clear();
            t->SetString(t->m_sourceText);
            break;
        case TK_NumberSet: t->SetNumberArrayFromInts(t->m_literalItems); break;
        case TK_StringList: EvaluateStringList(t); break;
        case TK_DateList: EvaluateDateList(t); break;
        case TK_BrowserObject:
        case TK_KelObject:
            t->Clear();
            t->m_type = t->m_kind == TK_BrowserObject ? VT_Browser : VT_Kel;
            break;
        case TK_ValueRef: EvaluateValueRef(t); break;
        case TK_InterviewNumber: EvaluateInterviewNumber(t); break;
        case TK_InterviewText: EvaluateInterviewText(t); break;
        case TK_InterviewDate: EvaluateInterviewDate(t); break;
        case TK_Reserved6: EvaluateReserved6(t); break;
        case TK_Reserved21: EvaluateReserved21(t); break;
        case TK_FactorRef: EvaluateFactorRef(t); break;
        case TK_CodesRef: EvaluateCodesRef(t); break;
        case TK_QuestionName: EvaluateQuestionObject(t); break;
        case TK_Function:
        case TK_Property:
        case TK_Method: {
            // A built-in walks about its operands and its result.
            CountOperands(c, t, true);
            const bool done = t->m_kind == TK_Function ? EvaluateFunction(t, c)
                              : t->m_kind == TK_Property ? EvaluateProperty(t, c, runError)
                                                         : EvaluateMethod(t, c, runError);
            if (!done) return false;
            RunMeter::Walk(WalkedBy(t));
            break;
        }
        case TK_Statement: EvaluateWrite(t, c); break;
        case TK_Variable:
            if (d->first && d->first != t) AssignValue(t, d->first);
            else SetNone(t);
            break;
        case TK_Dim: t->Clear(); break;
        case TK_Assign:
            if (d->first && d->second && d->first != d->second) AssignValue(d->first, d->second);
            break;
        case TK_Bracket: EvaluateIndex(t, c); break;
        case TK_Arithmetic: {
            // Two Number scalars walk nothing: computed here, as the operators would.
            const CToken* l = d->first;
            const CToken* r = d->second;
            double v;
            if (d->operandCount == 2 && NumberPair(l, r) && NumberArithmetic(d->id, l->m_number, r->m_number, &v)) {
                WriteNumberFields(t, v);
                break;
            }
            CountOperands(c, t, false); // texts count what they copy as they are joined
            EvaluateArithmetic(t, c);
            break;
        }
        case TK_Comparison: {
            const CToken* l = d->first;
            const CToken* r = d->second;
            bool value;
            if (d->operandCount == 2 && NumberPair(l, r) && NumberComparison(d->id, l->m_number, r->m_number, &value)) {
                SetNumber(t, value ? 1.0 : 0.0);
                break;
            }
            CountOperands(c, t, true);
            EvaluateComparison(t, c);
            break;
        }
        case TK_Logical: {
            const CToken* l = d->first;
            const CToken* r = d->second;
            double value = 0.0;
            if (l && r && l->IsNumber() && r->IsNumber()) {
                const bool a = IsTrue(l->m_number), b = IsTrue(r->m_number);
                if (d->id == LO_And) value = a && b;
                else if (d->id == LO_Or) value = a || b;
            }
            SetNumber(t, value);
            break;
        }
        case TK_AggregateInit: InitAggregate(t, c); break;
        case TK_Control:
            // The loop and branch moves here; the rest in EvaluateControl.
            if (d->id == CC_Jump) {
                i = d->next;
            } else if (d->id == CC_JumpIfFalse) {
                if (d->first && d->first->m_number == 0.0) i = d->next;
            } else if (d->id == CC_Next) {
                if (CToken* counter = d->first) SetNumber(counter, counter->m_number + 1.0);
            } else if (d->id == CC_ForTest) {
                if (d->first && d->second && PastBound(d->first->m_number, d->second->m_number)) i = d->next;
            } else if (d->id == CC_AggregateStep) {
                if (CToken* counter = d->first; counter && d->second) {
                    SetNumber(counter, counter->m_number + 1.0);
                    if (PastBound(counter->m_number, d->second->m_number)) i = d->next;
                }
            } else {
                int position = i;
                EvaluateControl(t, c, &position);
                i = position;
            }
            break;
        case TK_LoopWord: {
            int position = i;
            EvaluateAggregate(t, c, &position);
            i = position;
            break;
        }
        default: break;
        }
        if (i < before && table.empty()) table.resize(static_cast<size_t>(n));
    }
    if (result) *result = c[static_cast<size_t>(n - 1)];
    return true;
}

void CTazmoLanguage::EvaluateIndex(CToken* token, CodeVector& code) {
    const CToken* array = GetOperand(code, token, 0);
    const CToken* index = GetOperand(code, token, 1);
    // An array that is the token itself is refused, since the Clear below would wipe it before the
    // element is read. Depth 0 means there is nothing to index.
    if (!array || !index || array == token || !index->IsNumber() || array->m_arrayDepth == 0) {
        SetNone(token);
        return;
    }
    // 1-based; truncation toward zero, out-of-range values land outside every array.
    const int64_t k = static_cast<int64_t>(DoubleToInt32(index->m_number)) - 1;
    token->Clear();
    // Type and depth are set before the lookup, so a missed element still has the right shape:
    // past the end of a Number array it is NR, and in an array of depth 2 it is an array of depth
    // 1 without items.
    token->m_type = array->m_type;
    token->m_arrayDepth = static_cast<short>(array->m_arrayDepth - 1);
    // A compact array keeps its numbers in m_numbers instead of m_items. Index 1 gives k = 0, the
    // first number; index 0 gives k = -1 and so NR.
    if (array->m_inVector) {
        const bool inside = k >= 0 && k < static_cast<int64_t>(array->m_numbers.size());
        token->m_number = inside ? array->m_numbers[static_cast<size_t>(k)] : NR;
        return;
    }
    // The range test comes before the cast because k can fall just below an int: index -2147483648
    // gives k = -2147483649, which has no int value of its own.
    const auto found = (k >= INT32_MIN && k <= INT32_MAX) ? array->m_items.find(static_cast<int>(k))
                                                           : array->m_items.end();
    if (found != array->m_items.end() && found->second) {
        AssignValue(token, found->second);
    } else if (token->m_type == VT_Number && token->m_arrayDepth == 0) {
        token->m_number = NR;
    }
}

void CTazmoLanguage::EvaluateArithmetic(CToken* token, CodeVector& code) {
    const CToken* l = GetOperand(code, token, 0);
    const CToken* r = GetOperand(code, token, 1);
    if (!l || !r) {
        SetNone(token);
        return;
    }
    switch (IdOf(token)) {
    case AO_Add: CToken::Add(*l, *r, token); break;
    case AO_Subtract: CToken::Subtract(*l, *r, token); break;
    case AO_Multiply: CToken::Multiply(*l, *r, token); break;
    case AO_Divide: CToken::Divide(*l, *r, token); break;
    case AO_Intersect: CToken::Intersect(*l, *r, token); break;
    case AO_Mod: CToken::Modulo(*l, *r, token); break;
    default: SetNone(token); break;
    }
}

void CTazmoLanguage::EvaluateComparison(CToken* token, CodeVector& code) {
    const CToken* pl = GetOperand(code, token, 0);
    const CToken* pr = GetOperand(code, token, 1);
    if (!pl || !pr) {
        SetNumber(token, 0.0);
        return;
    }
    const CToken& l = *pl;
    const CToken& r = *pr;
    bool value = false;
    switch (IdOf(token)) {
    case CO_Equal: value = CToken::Equals(l, r); break;
    case CO_NotEqual: value = !CToken::Equals(l, r); break;
    case CO_Less: value = CToken::Greater(r, l); break;
    case CO_LessOrEqual: value = CToken::GreaterOrEqual(r, l); break;
    case CO_Greater: value = CToken::Greater(l, r); break;
    case CO_GreaterOrEqual: value = CToken::GreaterOrEqual(l, r); break;
    case CO_Has: value = ValuesShareAValue(l, r); break;
    case CO_HasNone: // the intersection is an empty number array
        value = BothNumberSets(l, r) && !ValuesShareAValue(l, r);
        break;
    case CO_HasAllAndNoOther: value = CToken::Equals(l, r); break;
    case CO_HasAll:
        // Two scalars are one-element sets: every value of R occurs in L.
        value = BothNumberScalars(l, r) ? l.m_number == r.m_number : CToken::Greater(l, r);
        break;
    case CO_HasAndNoOther: {
        // L and R intersect and R is L + R: L is not empty and every value of L is in R.
        if (!BothNumberSets(l, r)) break;
        value = HasNumbers(l) && ValuesAllContainedIn(l, r);
        break;
    }
    default: break;
    }
    SetNumber(token, value ? 1.0 : 0.0);
}

void CTazmoLanguage::InitAggregate(CToken* token, CodeVector& code) {
    CToken* counter = GetOperand(code, token, 0);
    CToken* aggregate = GetOperand(code, token, 1);
    if (counter) {
        counter->Clear();
        SetNumber(counter, token->m_value - 1.0);
    }
    if (!aggregate) return;
    aggregate->Clear();
    switch (IdOf(aggregate)) {
    case LW_ForSum:
        if (aggregate->m_staticType == VT_Number) {
            if (aggregate->m_staticDepth == 1) aggregate->SetNumberArray({});
            else SetNumber(aggregate, 0.0);
        } else if (aggregate->m_staticType == VT_String) {
            aggregate->SetString(CString());
        }
        break;
    case LW_ForSet: aggregate->SetNumberArray({}); break;
    case LW_ForMax: case LW_ForMin: SetNumber(aggregate, NR); break;
    default: break;
    }
}

void CTazmoLanguage::EvaluateControl(CToken* token, CodeVector& code, int* position) {
    const int n = static_cast<int>(code.size());
    // The loop and branch moves run in the loop itself (Run).
    switch (IdOf(token)) {
    case CC_Return: { // the value goes to the last token, which does not run
        CToken* last = code[static_cast<size_t>(n - 1)];
        CToken* value = GetOperand(code, token, 0);
        if (value && value != last) AssignValue(last, value);
        *position = n - 1;
        break;
    }
    case CC_ResultHolder: token->Clear(); break; // no RETURN ran: no value left from an earlier run
    default: break;
    }
}

void CTazmoLanguage::EvaluateAggregate(CToken* token, CodeVector& code, int* position) {
    CToken* expression = GetOperand(code, token, 0);
    if (expression && expression != token) {
        switch (IdOf(token)) {
        case LW_ForSum: CToken::Add(*token, *expression, token); break;
        case LW_ForSet:
            if (expression->m_arrayDepth > 0) {
                CToken::Add(*token, *expression, token);
            } else if (token->m_type == VT_Number && token->m_arrayDepth == 1 && token->m_inVector) {
                // The one-element array of the scalar's number, added in place.
                token->m_numbers.AppendNew(&expression->m_number, 1);
            } else {
                CToken single;
                single.SetNumberArray({expression->m_number});
                CToken::Add(*token, single, token);
            }
            break;
        case LW_ForMax:
        case LW_ForMin:
            if (token->m_type == VT_Unknown) {
                AssignValue(token, expression);
            } else if (expression->IsNumber() && expression->m_number != NR) {
                const double x = expression->m_number;
                const bool replace = IdOf(token) == LW_ForMax ? token->m_number < x
                                                      : (token->m_number > x || token->m_number == NR);
                if (replace) token->m_number = x;
            }
            break;
        default: break;
        }
    }
    JumpTo(OperandIndex(token, 1), static_cast<int>(code.size()), position);
}
