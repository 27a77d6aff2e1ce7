// Tests of the compile-time checks of calls and members on hand-built operand stacks.
#include <gtest/gtest.h>

#include "language/CCoreLanguage.h"
#include "language/KeywordIds.h"
#include "tests/language/CodeBuilder.h"
#include "tests/language/TestSupport.h"

namespace {

// Stands for the call token itself, since argument positions start at 0; StartOf turns it into the
// call's start, 1.
constexpr int kAtCall = -1;

class CallChecksTest : public ::testing::Test {
protected:
    ~CallChecksTest() override {
        // An accepted call is in both owned and b.code. Skipping the tokens that b.code holds
        // leaves them to b and avoids a second deletion.
        DeleteTokensExcept(&owned, &b.code);
    }

    // Pushes arguments by a spec: N, S, D Number, String, Date scalars; A a
    // Number array, T a String array; ',' a comma marker. Argument k starts at 10 (k + 1).
    void Push(const char* spec) {
        // A character without a rule counts as a Number, a space included, so callers must leave
        // spaces out.
        for (const char* p = spec; *p; ++p) {
            if (*p == ',') {
                CToken* comma = Own(new CToken());
                comma->m_kind = TK_Comma;
                comma->m_staticType = VT_None;
                comma->m_staticDepth = 1;
                // Keeps separators apart from arguments in the reported positions: in "S," the
                // comma starts at 101 and the S at 10.
                comma->m_start = 100 + static_cast<int>(p - spec);
                stack.push_back(comma);
                continue;
            }
            // The kind is TK_Number whatever the letter; the static type and depth carry the
            // difference.
            const int i = b.Add(TK_Number, 0);
            CToken* t = b[i];
            t->m_staticType = *p == 'S' || *p == 'T' ? VT_String : *p == 'D' ? VT_Date : VT_Number;
            t->m_staticDepth = *p == 'A' || *p == 'T' ? 1 : 0;
            t->m_start = 10 * (static_cast<int>(args.size()) + 1);
            t->m_length = 1;
            args.push_back(t);
            stack.push_back(t);
        }
    }

    CToken* Own(CToken* t) {
        owned.push_back(t);
        return t;
    }

    // The start of 1 lies below the arguments, at 10 and up, and the separators, at 100 and up, so
    // a reported start shows which token an error names.
    CToken* Call(int kind, double id) {
        CToken* t = Own(new CToken());
        t->m_kind = kind;
        t->m_value = id;
        t->m_start = 1;
        t->m_length = 3;
        return t;
    }

    // ReduceFunctionCall takes the pointer over: on success it puts the call into b.code and sets
    // pending to null. After a refusal the token is still in owned, so the fixture frees it.
    bool Reduce(CToken* call) {
        CToken* pending = call;
        const bool ok = language.ReduceFunctionCall(pending, stack, b.code, variables, &code, &start, &length);
        if (ok) {
            EXPECT_EQ(pending, nullptr);
        }
        return ok;
    }

    int StartOf(int at) const { return at == kAtCall ? 1 : args[static_cast<size_t>(at)]->m_start; }

    // A case that expects error (not 0) is checked here, and the caller skips the rest.
    bool ExpectRefusal(bool ok, int error, int at) {
        // The result tells whether the case expects an error, not whether the checks passed, since
        // the EXPECT macros record a failure and go on.
        if (!error) return false;
        EXPECT_FALSE(ok);
        EXPECT_EQ(code, error);
        EXPECT_EQ(start, StartOf(at));
        return true;
    }

    TestCoreLanguage language;
    CodeBuilder b;
    OperandStack stack;
    VariableMap variables;
    std::vector<CToken*> owned;
    std::vector<CToken*> args;
    // Filled in by a refusal and not reset between cases, so they mean nothing after an accepted
    // call.
    int code = 0, start = 0, length = 0;
};

struct FunctionCase {
    int id;
    const char* spec;
    int error = 0; // 0: accepted
    int at = 0;    // the argument named by the error, or kAtCall
    int type = VT_Unknown;
    int depth = 0;
    int operandCount = 0;
};

TEST_F(CallChecksTest, FunctionTable) {
    const FunctionCase cases[] = {
        {FN_Len, "S", 0, 0, VT_Number, 0, 1},            {FN_Len, "N", 111, kAtCall},
        {FN_Mid, "S,N,N", 0, 0, VT_String, 0, 3},        {FN_Mid, "S,N", 124, kAtCall},
        {FN_Mid, "N,N,N", 111, 0},                       {FN_On, "N,S,S", 0, 0, VT_String, 0, 3},
        {FN_On, "N,S,N", 125, 1},                        {FN_On, "N", 124, kAtCall},
        {FN_On, "S,N,N", 110, 0},                        {FN_CvNrNi, "N,N", 0, 0, VT_Number, 0, 2},
        {FN_CvNrNi, "N", 0, 0, VT_Number, 0, 1},         {FN_CvNrNi, "N,N,N", 132, kAtCall},
        {FN_CvNrNi, "S", 110, kAtCall},                  {FN_Min, "N,N,N", 0, 0, VT_Number, 0, 3},
        {FN_Min, "N,S", 110, 1},                         {FN_Min, "A", 0, 0, VT_Number, 0, 1},
        {FN_IndexOfMax, "A", 0, 0, VT_Number, 0, 2},     {FN_IndexOfMax, "N", 130, 0},
        {FN_IndexOfMax, "A,S", 110, 1},                  {FN_Range, "N,N", 0, 0, VT_Number, 1, 2},
        {FN_FindIndexIn, "A,N", 0, 0, VT_Number, 0, 2},  {FN_FindIndexIn, "N,N", 130, 0},
        {FN_FindIndexIn, "A,S", 110, 1},                 {FN_Shuffle, "A", 0, 0, VT_Number, 1, 1},
        {FN_Shuffle, "N", 131, kAtCall},                 {FN_Size, "T", 0, 0, VT_Number, 0, 1},
        {FN_WeekDay, "S", 112, kAtCall},                 {FN_GetParameter, "S,N", 0, 0, VT_Number, 0, 2},
        {FN_GetParameter, "S", 124, kAtCall},            {FN_GetParameter, "S,N,N", 111, 2},
        {FN_Replace, "S,S", 124, kAtCall},               {FN_Replace, "S,S,S", 0, 0, VT_String, 0, 3},
        {FN_ResponseText, "S,S", 110, kAtCall},          {FN_ResponseText, "N,N", 111, kAtCall},
        {FN_SelectRandom, "T,N", 0, 0, VT_String, 1, 2}, {FN_Format, "N,N", 0, 0, VT_String, 0, 2},
        {FN_CDate, "S", 0, 0, VT_Date, 0, 1},            {FN_Second, "N", 112, kAtCall},
        {999, "N", 0, 0, VT_Unknown, 0, 0},
    };
    for (const FunctionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " args " << c.spec);
        stack.clear();
        args.clear();
        Push(c.spec);
        CToken* call = Call(TK_Function, c.id);
        const bool ok = Reduce(call);
        if (ExpectRefusal(ok, c.error, c.at)) continue;
        ASSERT_TRUE(ok);
        ASSERT_FALSE(stack.empty());
        EXPECT_EQ(stack.back(), call);
        EXPECT_EQ(b.code.back(), call);
        EXPECT_EQ(call->m_staticType, c.type);
        EXPECT_EQ(call->m_staticDepth, c.depth);
        ASSERT_EQ(call->m_operands.GetSize(), c.operandCount);
        for (int k = 0; k < c.operandCount && k < static_cast<int>(args.size()); ++k)
            EXPECT_EQ(OperandAt(call, k), args[static_cast<size_t>(k)]->m_index);
        if (c.id == FN_IndexOfMax) {
            EXPECT_EQ(OperandAt(call, 1), -1); // the absent order number
        }
    }
}

TEST_F(CallChecksTest, OneArgumentRuleLeavesEarlierArguments) {
    Push("S,S");
    CToken* call = Call(TK_Function, FN_Len);
    ASSERT_TRUE(Reduce(call));
    ASSERT_EQ(stack.size(), 3u); // the enclosing part then holds more than one value
    EXPECT_EQ(stack.back(), call);
    EXPECT_EQ(OperandAt(call, 0), args[1]->m_index);
}

TEST_F(CallChecksTest, CallWithoutArgumentsOrWithASeparatorLast) {
    CToken* call = Call(TK_Function, FN_Len);
    EXPECT_FALSE(Reduce(call));
    EXPECT_EQ(code, SE_MissingOperands);
    EXPECT_EQ(start, 1);

    Push("S,");
    EXPECT_FALSE(Reduce(Call(TK_Function, FN_Size)));
    EXPECT_EQ(code, SE_BadArguments);
    EXPECT_EQ(start, 101);
}

TEST_F(CallChecksTest, CheckArgumentsAgainstASignature) {
    struct Case {
        const char16_t* signature;
        const char* spec;
        int error = 0;
        int at = 0;
        int operandCount = 0;
    } cases[] = {
        {u"\x03\x02", "S", 0, 0, 1},   {u"\x03\x02", "S,N", 0, 0, 2}, {u"\x03\x02", "S,N,N", 132, kAtCall},
        {u"\x03\x02", "", 124, kAtCall}, {u"\x03\x02", "N", 111, 0},  {u"\x03\x02", "S,S", 110, 1},
        {u"", "N", 132, kAtCall},      {u"", "", 0, 0, 0},             {u"\x05", "D", 0, 0, 1},
        {u"\x05", "N", 112, 0},        {u"\x07\x06", "A,T", 0, 0, 2},  {u"\x01", "N N", 124, kAtCall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "args " << c.spec);
        stack.clear();
        args.clear();
        for (const char* p = c.spec; *p; ++p)
            if (*p != ' ') Push(std::string(1, *p).c_str());
        CToken* method = Call(TK_Method, MT_ToString);
        const bool ok = language.CheckArguments(c.signature, TM_String, method, stack, &code, &start, &length);
        if (ExpectRefusal(ok, c.error, c.at)) continue;
        ASSERT_TRUE(ok);
        EXPECT_TRUE(stack.empty());
        EXPECT_EQ(method->m_staticType, VT_String);
        EXPECT_EQ(method->m_operands.GetSize(), c.operandCount);
    }
}

struct Receiver {
    int kind;
    int type;
    int depth;
};

TEST_F(CallChecksTest, PropertiesBindByReceiverType) {
    struct Case {
        int id;
        int appliesTo;
        int resultMask;
        Receiver receiver;
        bool binds;
        int type = VT_Unknown;
    } cases[] = {
        {PR_Count, TM_Any, 0, {TK_Variable, VT_Number, 1}, true, VT_Number},
        {PR_Count, TM_Any, 0, {TK_String, VT_String, 0}, false},
        {PR_Count, TM_Any, 0, {TK_StringList, VT_String, 1}, true, VT_Number},
        {PR_Length, TM_String, TM_Number, {TK_String, VT_String, 0}, true, VT_Number},
        {PR_Length, TM_String, TM_Number, {TK_StringList, VT_String, 1}, false},
        {PR_Length, TM_String, TM_Number, {TK_Number, VT_Number, 0}, false},
        {DP_Month, TM_Date, TM_Number, {TK_DateLiteral, VT_Date, 0}, true, VT_Number},
        {DP_Month, TM_Date, TM_Number, {TK_Number, VT_Unknown, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "property " << c.id);
        const int r = b.Add(c.receiver.kind, 0);
        b[r]->m_staticType = c.receiver.type;
        b[r]->m_staticDepth = static_cast<short>(c.receiver.depth);
        CToken* member = Call(TK_Property, c.id);
        member->m_appliesTo = c.appliesTo;
        member->m_resultMask = c.resultMask;
        int slotCode = 0;
        ASSERT_EQ(language.CheckReceiverType(b[r], member, &slotCode), c.binds);
        if (!c.binds) {
            EXPECT_EQ(member->m_operands.GetSize(), 0);
            continue;
        }
        ASSERT_EQ(member->m_operands.GetSize(), 1);
        EXPECT_EQ(OperandAt(member, 0), r);
        EXPECT_EQ(member->m_staticType, c.type);
        EXPECT_EQ(member->m_staticDepth, 0);
    }
}

TEST_F(CallChecksTest, MethodReceiversAndTheVariableTheyMutate) {
    const int declaration = b.Add(TK_Dim, DM_Declared);
    struct Case {
        int id;
        int appliesTo;
        Receiver receiver;
        bool binds;
        int varIndex; // -2: the declaration
        int slotCode = 0;
    } cases[] = {
        {MT_Sort, TM_NumberArray, {TK_Variable, VT_Number, 1}, true, -2},
        {MT_Sort, TM_NumberArray, {TK_NumberSet, VT_Number, 1}, true, -1},
        {MT_Sort, TM_NumberArray, {TK_StringList, VT_String, 1}, false, -1},
        {MT_Insert, TM_Any, {TK_Variable, VT_String, 1}, true, -2},
        {MT_Insert, TM_Any, {TK_NumberSet, VT_Number, 1}, true, -1},
        {MT_Insert, TM_Any, {TK_Number, VT_Number, 0}, false, -1},
        {MT_Shuffle, TM_Any, {TK_Number, VT_Number, 0}, false, -1, SE_MemberRefused},
        {MT_SelectRandom, TM_Any, {TK_StringList, VT_String, 1}, true, -1},
        {MT_Push, TM_Any, {TK_Variable, VT_Number, 1}, true, -1},
        {MT_Push, TM_Any, {TK_NumberSet, VT_Number, 1}, false, -1},
        {MT_IndexOf, TM_Any, {TK_String, VT_String, 0}, true, -1},
        {MT_IndexOf, TM_Any, {TK_Number, VT_Number, 0}, false, -1},
        {MT_ToString, TM_AllButSize, {TK_Number, VT_Number, 0}, true, -1},
        {77, TM_Any, {TK_Number, VT_Number, 0}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.id << " on kind " << c.receiver.kind);
        const int r = b.Add(c.receiver.kind, 0);
        if (c.receiver.kind == TK_Variable) b[r]->m_operands.Add(static_cast<DWORD>(declaration));
        b[r]->m_staticType = c.receiver.type;
        b[r]->m_staticDepth = static_cast<short>(c.receiver.depth);
        CToken* member = Call(TK_Method, c.id);
        member->m_appliesTo = c.appliesTo;
        int slotCode = 0;
        ASSERT_EQ(language.CheckMutableReceiver(b[r], member, &slotCode), c.binds);
        EXPECT_EQ(slotCode, c.slotCode);
        if (!c.binds) continue;
        EXPECT_EQ(OperandAt(member, 0), r);
        EXPECT_EQ(member->m_varIndex, c.varIndex == -2 ? declaration : c.varIndex);
    }
}

TEST_F(CallChecksTest, CoreMethodRulesWithoutAResultMask) {
    struct Case {
        int id;
        const char* spec;
        int error = 0;
        int at = 0;
        bool leavesValue = false;
        int operandCount = 0; // receiver included
    } cases[] = {
        {MT_Insert, "N", 0, 0, true, 2},     {MT_Insert, "S", 125, kAtCall},      {MT_Insert, "A", 0, 0, true, 2},
        {MT_InsertAt, "N,N", 0, 0, true, 3}, {MT_InsertAt, "N", 124, kAtCall},    {MT_InsertAt, "S,N", 110, 0},
        {MT_SetAt, "N,S", 125, kAtCall},     {MT_RemoveAt, "N", 0, 0, true, 2},   {MT_RemoveAt, "N,N", 124, kAtCall},
        {MT_RemoveAt, "S", 110, 0},          {MT_Push, "N", 0, 0, false, 2},      {MT_Push, "", 109, kAtCall},
        {MT_Shuffle, "", 0, 0, true, 1},     {MT_Shuffle, "N", 0, 0, true, 2},    {MT_SelectRandom, "S", 110, 0},
        {MT_IndexOf, "N", 0, 0, true, 2},    {MT_IndexOf, "S", 110, 0},           {999, "N", 136, kAtCall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.id << " args " << c.spec);
        stack.clear();
        args.clear();
        const int declaration = b.Add(TK_Dim, DM_Declared);
        const int r = b.Add(TK_Variable, 0, {declaration});
        b[r]->m_staticType = VT_Number;
        b[r]->m_staticDepth = 1;
        CToken* method = Call(TK_Method, c.id);
        method->m_appliesTo = TM_Any;
        int slotCode = 0;
        language.CheckMutableReceiver(b[r], method, &slotCode);
        Push(c.spec);
        if (c.id == MT_Insert && c.spec[0] == 'A') args[0]->m_staticDepth = 2; // too deep: 113
        const bool ok = Reduce(method);
        if (c.id == MT_Insert && c.spec[0] == 'A') {
            EXPECT_FALSE(ok);
            EXPECT_EQ(code, SE_BadAddOperands);
            continue;
        }
        if (ExpectRefusal(ok, c.error, c.at)) continue;
        ASSERT_TRUE(ok);
        EXPECT_EQ(b.code.back(), method);
        EXPECT_EQ(method->m_operands.GetSize(), c.operandCount);
        if (c.leavesValue) {
            ASSERT_EQ(stack.size(), 1u);
            EXPECT_EQ(stack.back(), method);
            EXPECT_EQ(method->m_staticDepth, c.id == MT_IndexOf ? 0 : 1);
        } else {
            EXPECT_TRUE(stack.empty());
        }
    }
}

TEST_F(CallChecksTest, StatementRefusedByTheCoreCarriesACode) {
    Push("S");
    EXPECT_FALSE(Reduce(Call(TK_Statement, 0)));
    // The refusal must carry a code and the start of the statement, 1, although an argument was on
    // the stack at 10.
    EXPECT_EQ(code, SE_MemberRefused);
    EXPECT_EQ(start, 1);
}

TEST_F(CallChecksTest, MasksAndArgumentCodes) {
    struct Code {
        char16_t code;
        int mask;
    } codes[] = {{AC_Number, TM_Number}, {AC_OptionalNumber, TM_Number}, {AC_String, TM_String},
                 {AC_OptionalString, TM_String}, {AC_Date, TM_Date}, {AC_NumberArray, TM_NumberArray},
                 {AC_SizeArgument, TM_SizeArgument}, {0, 0}, {8, 0}};
    for (const Code& c : codes) EXPECT_EQ(TestCoreLanguage::ArgumentCodeToMask(c.code), c.mask);

    struct Mask {
        int mask, type, depth;
    } masks[] = {{TM_Number, VT_Number, 0},         {TM_String, VT_String, 0},
                 {TM_Date, VT_Date, 0},             {TM_Question, VT_Question, 0},
                 {TM_KelContent, VT_KelContent, 0}, {TM_KelProperty, VT_KelProperty, 0},
                 {TM_NumberArray, VT_Number, 1},    {TM_StringArray, VT_String, 1},
                 {TM_KelContentArray, VT_KelContent, 1}, {TM_KelPropertyArray, VT_KelProperty, 1},
                 {TM_Response, VT_Browser, 2},      {TM_DateArray, VT_Browser, 2}};
    for (const Mask& m : masks) {
        CToken t;
        t.m_staticType = VT_Browser; // kept by masks without a rule
        t.m_staticDepth = 2;
        TestCoreLanguage::SetStaticTypeFromMask(m.mask, &t);
        EXPECT_EQ(t.m_staticType, m.type) << m.mask;
        EXPECT_EQ(t.m_staticDepth, m.depth) << m.mask;
    }
}

} // namespace

namespace {

struct RefusedCase {
    const char16_t* script;
    // Positions are counted in characters from 1, and a line break counts as one: in the script
    // with s.Count the first line fills 1 to 11, the break is 12, s is 13, the dot 14, and Count
    // starts at 15.
    int code, start, length;
};

// Runs whole scripts through CompileScript, so the codes and positions must come out of real text
// as well. Len("a", "b") shows the effect of the one-argument rule: the call takes "b", the
// parentheses then hold more than one value, and 104 names the opening one at 4.
TEST(CallChecksPipelineTest, RefusedCallsAndMembers) {
    const RefusedCase cases[] = {
        {u"Len(1)", 111, 1, 3},
        {u"Mid(\"abc\", 1)", 124, 1, 3},
        {u"Mid(1, 1, 1)", 111, 5, 1},
        {u"On(2, \"s\", 1)", 125, 7, 3},
        {u"CvNrNi(1, 0, 1)", 132, 1, 6},
        {u"DIM s = \"x\"\ns.Count", 136, 15, 5},
        {u"DIM t = {\"a\"}\nt.Length", 136, 17, 6},
        {u"\"abc\".SubString(1, 2, 3)", 132, 7, 9},
        {u"\"abc\".IndexOf()", 124, 7, 7},
        {u"DIM v = {1;2}\nv.Insert(\"x\")", 125, 17, 6},
        {u"DIM v = {1;2}\nv.RemoveAt(1, 2)", 124, 17, 8},
        {u"DIM v = {1;2}\nv.InsertAt(1)", 124, 17, 8},
        {u"DIM v = {1;2}\nv.Push()", 109, 17, 4},
        {u"5.Shuffle()", 136, 3, 7},
        {u"Shuffle(5)", 131, 1, 7},
        {u"IndexOfMax(5)", 130, 12, 1},
        {u"Min(1, \"a\")", 110, 8, 3},
        {u"\"a\".ToUpperCase(1)", 132, 5, 11},
        {u"Len(\"a\", \"b\")", 104, 4, 1},
        {u"Len()", 109, 1, 3},
        // Separators and dots never become arguments or receivers.
        {u"Size(1, ())", 124, 7, 1},
        {u"DIM x = 1\nLen(x.)", 124, 16, 1},
        {u"Min(1, ())", 124, 6, 1},
        {u"On(1,)", 124, 5, 1},
        {u"1 + Min 3", 124, 5, 3},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(CString(c.script).ToUtf8());
        CCoreLanguage language;
        CodeVector code;
        int e = 0, s = 0, l = 0;
        EXPECT_FALSE(language.CompileScript(c.script, &code, &e, &s, &l));
        // A refused script hands back no tokens, so there is nothing for the caller to free.
        EXPECT_TRUE(code.empty());
        EXPECT_EQ(e, c.code);
        EXPECT_EQ(s, c.start);
        EXPECT_EQ(l, c.length);
    }
}

} // namespace
