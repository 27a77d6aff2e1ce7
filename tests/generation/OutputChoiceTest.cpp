// Output choice and the generation's codes: by id, by condition, by default,
// 7 and 8, the question conditions are compiled for, the start position's
// bounds, and what stays appended when a content stops generation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "language/CToken.h"
#include "platform/CInvalidArgException.h"
#include "survey/CElement.h"
#include "tests/generation/GenerationTestSupport.h"
#include "tests/support/U8.h"

namespace {

using Outcome = KelOutputConditions::Outcome;

// Outputs o0 to o3 (o3 repeats the id of o1), each writing its own name into
// the placeholder through a yield, with the conditions given.
void AddFourOutputs(CKelControl& package, const std::vector<CString>& conditions) {
    // Indices 1 and 3 share an id, so outputId alone cannot tell them apart; the index and the
    // yield text can.
    const char16_t* const ids[] = {u"o0", u"o1", u"o2", u"o1"};
    for (size_t i = 0; i < 4; ++i) {
        // The sum is an int and is cast back to one character, giving out0 to out3. This holds for
        // single digits.
        const CString yield = CString(u"out") + CString(char16_t(u'0' + i));
        // The last argument sets the default generation flag on o2 alone, so a run that reports
        // true must have taken it from that output.
        AddOutput(package, ids[i], conditions[i], {{kelContentText, kelModeDynamic, kelPositionPlaceholder, u"", yield}},
                  i == 2);
    }
}

// One row: what is asked for, how the conditions answer and the default index, then the expected
// code, the chosen index and the conditions tested. A row with chosen -1 expects 7 (nothing to
// choose) or 8 (a condition failed).
struct ChoiceCase {
    const char* what;
    CString requestedId;
    std::vector<CString> conditions;              // of o0 to o3
    std::map<CString, Outcome> outcomes;          // of the conditions
    int defaultOutput;
    int result;
    int chosen;                                   // -1: none
    std::vector<std::string> tested;              // the conditions looked at, in order
};

// Pins the order of choice. A requested id is compared first, and if it matches nothing the
// default index decides without a condition being tested. With an empty id the conditions are
// walked in output order until one holds or fails; if neither happens, the default index decides.
// For example, c not holding and d holding chooses output 1, and e is not looked at although it
// would hold.
TEST(OutputChoiceTest, ByIdByConditionByDefault) {
    // The variable none is an empty string: as a condition it means the output has none and is
    // passed over, so it does not show up in the tested list.
    const CString c = u"c", d = u"d", e = u"e", none;
    const std::vector<ChoiceCase> cases = {
        {"the requested id", u"o2", {c, c, c, c}, {{c, Outcome::Holds}}, 0, 0, 2, {}},
        {"of two outputs with the requested id the first", u"o1", {none, none, none, none}, {}, 0, 0, 1, {}},
        {"an id no output has takes the default although a condition holds", u"zz", {c, c, c, c},
         {{c, Outcome::Holds}}, 3, 0, 3, {}},
        {"ids compare with case", u"O2", {none, none, none, none}, {}, 0, 0, 0, {}},
        {"an id asked for conditions nothing, a failing one included", u"o3x", {c, c, c, c},
         {{c, Outcome::Failed}}, 1, 0, 1, {}},
        {"the first condition that holds", CString(), {c, d, e, none},
         {{c, Outcome::DoesNotHold}, {d, Outcome::Holds}, {e, Outcome::Holds}}, 0, 0, 1, {"c", "d"}},
        {"empty conditions are passed over", CString(), {none, none, e, none}, {{e, Outcome::Holds}}, 0, 0, 2,
         {"e"}},
        {"every condition empty: the default", CString(), {none, none, none, none}, {}, 2, 0, 2, {}},
        {"no condition holds: the default", CString(), {c, d, none, e}, {}, 1, 0, 1, {"c", "d", "e"}},
        {"a failing condition gives 8 and stops the walk", CString(), {c, d, e, none},
         {{c, Outcome::DoesNotHold}, {d, Outcome::Failed}, {e, Outcome::Holds}}, 0, 8, -1, {"c", "d"}},
        {"a failing condition gives 8 though a default exists", CString(), {d, none, none, none},
         {{d, Outcome::Failed}}, 0, 8, -1, {"d"}},
        {"no output chosen and default -1", CString(), {c, none, none, none}, {}, -1, 7, -1, {"c"}},
        {"no output chosen and a default past the outputs", u"x", {none, none, none, none}, {}, 4, 7, -1, {}},
        {"no output chosen and a negative default", CString(), {none, none, none, none}, {}, -5, 7, -1, {}},
    };
    for (const ChoiceCase& k : cases) {
        SCOPED_TRACE(k.what);
        CKelControl package;
        AddFourOutputs(package, k.conditions);
        package.m_defaultOutput = k.defaultOutput;
        // One record, of question 44. The run starts at position 0, so each condition must be
        // tested for 44.
        TableConditions conditions(k.outcomes, {44});
        CElement element;
        // Not the index of one of the four outputs, so a run that chooses nothing can be seen to
        // leave it alone.
        element.OutputIndex = 99;
        GenerationRun run;
        EXPECT_EQ(run.Run(package, &element, k.requestedId, conditions, 0), k.result);
        std::vector<std::string> tested;
        // The tested list shows where the walk stopped, which the chosen index alone would not:
        // after a failure at d it must end with d.
        for (const auto& [text, question] : conditions.m_tested) {
            tested.push_back(U8(text));
            EXPECT_EQ(question, 44);
        }
        EXPECT_EQ(tested, k.tested);
        if (k.chosen >= 0) {
            EXPECT_EQ(element.OutputIndex, k.chosen);
            EXPECT_EQ(run.outputId, package.m_outputs[size_t(k.chosen)]->m_id);
            // Holds for 2 only, the output built with the flag.
            EXPECT_EQ(run.defaultGeneration, k.chosen == 2);
            EXPECT_EQ(U8(run.placeholder), "P:out" + std::to_string(k.chosen));
        } else {
            // Nothing chosen, nothing changed.
            EXPECT_EQ(element.OutputIndex, 99);
            EXPECT_EQ(U8(run.outputId), "(unset)");
            EXPECT_FALSE(run.defaultGeneration);
            EXPECT_EQ(U8(run.placeholder), "P:");
        }
        // The yields go to the placeholder only, so head and foot keep their starting texts in
        // every row, chosen or not.
        EXPECT_EQ(U8(run.head), "H:");
        EXPECT_EQ(U8(run.foot), "F:");
    }
}

// Index 0 is already past the end of an empty output list and -1 is below it, so both packages end
// in the same code, with or without a requested id.
TEST(OutputChoiceTest, PackagesWithoutOutputsGive7) {
    CKelControl current; // a default output index of 0 and no outputs
    CKelControl legacy;
    legacy.m_kind = 1;
    legacy.m_defaultOutput = -1;
    for (CKelControl* package : {&current, &legacy}) {
        for (const CString& id : {CString(), CString(u"o")}) {
            TableConditions conditions;
            GenerationRun run;
            EXPECT_EQ(run.Run(*package, nullptr, id, conditions), kelNoOutput);
            EXPECT_EQ(U8(run.outputId), "(unset)");
        }
    }
}

TEST(OutputChoiceTest, ConditionsAreTestedForTheQuestionOfTheStartPosition) {
    // Records of questions 5, none and 17.
    struct Case {
        int startPosition;
        int question;
    };
    // Position -1 and a record without question both give question -1; position 2 gives 17.
    for (const Case c : {Case{-1, -1}, Case{0, 5}, Case{1, -1}, Case{2, 17}}) {
        SCOPED_TRACE(c.startPosition);
        CKelControl package;
        // No contents are needed: an output that writes nothing still counts as generated.
        AddOutput(package, u"a", u"cond", {});
        TableConditions conditions({{u"cond", Outcome::Holds}}, {5, -1, 17});
        GenerationRun run;
        EXPECT_EQ(run.Run(package, nullptr, CString(), conditions, c.startPosition), kelGenerated);
        // Stops the test before element 0 is read from an empty list.
        ASSERT_EQ(conditions.m_tested.size(), 1u);
        EXPECT_EQ(conditions.m_tested[0].second, c.question);
    }
}

// Two of the cases request an id, where no condition needs the question, and the throw is expected
// all the same. The start position therefore has to be looked up before an output is chosen or a
// text is touched.
TEST(OutputChoiceTest, AStartPositionOutsideTheTreeRaisesBeforeAnythingChanges) {
    struct Case {
        const char* what;
        std::vector<int> records;
        int startPosition;
        CString requestedId;
    };
    const Case cases[] = {
        {"position 0 of an empty tree", {}, 0, u"a"},
        {"one past the last record", {3, 4}, 2, CString()},
        {"below -1", {3}, -2, u"a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKelControl package;
        // Output a would set index 0 and add x to the head, so the checks after the throw would
        // notice a choice made too early.
        AddOutput(package, u"a", CString(), {{kelContentText, kelModeDynamic, kelPositionHead, u"", u"x"}});
        TableConditions conditions({}, c.records);
        CElement element;
        GenerationRun run;
        EXPECT_THROW(run.Run(package, &element, c.requestedId, conditions, c.startPosition), CInvalidArgException);
        // The value a new CElement starts with.
        EXPECT_EQ(element.OutputIndex, -1);
        EXPECT_EQ(U8(run.outputId), "(unset)");
        EXPECT_EQ(U8(run.head), "H:");
    }
}

TEST(OutputChoiceTest, ANullElementIsAllowed) {
    CKelControl package;
    // Has no condition and no id is requested, so it is reached through the default index, which
    // is 0 in a new package.
    AddOutput(package, u"a", CString(), {}, true);
    TableConditions conditions;
    GenerationRun run;
    EXPECT_EQ(run.Run(package, nullptr, CString(), conditions), kelGenerated);
    EXPECT_EQ(run.outputId, u"a");
    EXPECT_TRUE(run.defaultGeneration);
}

// A content that stops generation: what the contents before it appended
// stays, it and the contents after it add nothing and are not expanded; the
// output stays chosen.
TEST(GenerateResultTest, TheFirstFailingContentStopsGeneration) {
    struct Case {
        const char* what;
        ContentSpec failing;
        int result;
    };
    // Three codes are covered: 9 for flash, image, video, audio and binary contents in dynamic
    // mode, 10 for a static binary placed in the foot without a yield, and 12 for text in static
    // or share mode. The flash and static text rows carry a yield of Y, which does not save them.
    const Case cases[] = {
        {"dynamic flash", {kelContentFlash, kelModeDynamic, kelPositionHead, u"m.swf", u"Y"}, 9},
        {"dynamic image", {kelContentImage, kelModeDynamic, kelPositionNone, u"i.png"}, 9},
        {"dynamic video", {kelContentVideo, kelModeDynamic, kelPositionFoot, u"v.mp4"}, 9},
        {"dynamic audio", {kelContentAudio, kelModeDynamic, kelPositionPlaceholder, u"a.ogg"}, 9},
        {"dynamic binary", {kelContentBinary, kelModeDynamic, kelPositionNone, u"b.bin"}, 9},
        {"placed binary without yield", {kelContentBinary, kelModeStatic, kelPositionFoot, u"b.bin"}, 10},
        {"static text", {kelContentText, kelModeStatic, kelPositionPlaceholder, u"t.txt", u"Y"}, 12},
        {"share text", {kelContentText, kelModeShare, kelPositionHead, u"t.txt"}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPasses passes;
        CKelControl package;
        // Takes index 0, so that the index 1 expected below can only come from choosing the second
        // output.
        AddOutput(package, u"first", CString(), {});
        // The failing content stands fourth. The three before it cover head, placeholder and no
        // position; the two after it would add to foot and head if generation went on.
        AddOutput(package, u"o", CString(),
                  {{kelContentText, kelModeDynamic, kelPositionHead, u"", u"1"},
                   {kelContentText, kelModeDynamic, kelPositionPlaceholder, u"", u"2"},
                   {kelContentText, kelModeDynamic, kelPositionNone, u"", u"3"},
                   c.failing,
                   {kelContentText, kelModeDynamic, kelPositionFoot, u"", u"4"},
                   {kelContentText, kelModeDynamic, kelPositionHead, u"", u"5"}},
                  true);
        TableConditions conditions;
        CElement element;
        GenerationRun run;
        EXPECT_EQ(run.Run(package, &element, u"o", conditions), c.result);
        EXPECT_EQ(U8(run.head), "H:<1>");
        EXPECT_EQ(U8(run.placeholder), "P:<2>");
        EXPECT_EQ(U8(run.foot), "F:");
        // Text 3 is expanded although its position is none and it appears in no result. Y, 4 and 5
        // are absent, so generation stops before the failing content's yield is expanded.
        EXPECT_EQ(passes.Texts(), (std::vector<std::string>{"1", "2", "3"}));
        // The choice is written before the contents are processed and is not taken back when one
        // of them stops generation.
        EXPECT_EQ(element.OutputIndex, 1);
        EXPECT_EQ(run.outputId, u"o");
        EXPECT_TRUE(run.defaultGeneration);
    }
}

TEST(GenerateResultTest, TextsAreAppendedToInContentOrder) {
    CKelControl package;
    // Contents are handled in list order, each adding to the text of its own position: the foot
    // gets a then c, the head b then e. The static binary with position none adds nothing and does
    // not stop the run, unlike the placed one in the test above.
    AddOutput(package, u"o", CString(),
              {{kelContentText, kelModeDynamic, kelPositionFoot, u"", u"a"},
               {kelContentText, kelModeDynamic, kelPositionHead, u"", u"b"},
               {kelContentText, kelModeDynamic, kelPositionFoot, u"", u"c"},
               {kelContentBinary, kelModeStatic, kelPositionNone, u"x.bin"},
               {kelContentText, kelModeDynamic, kelPositionPlaceholder, u"", u"d"},
               {kelContentText, kelModeDynamic, kelPositionHead, u"", u"e"}});
    TableConditions conditions;
    GenerationRun run;
    ASSERT_EQ(run.Run(package, nullptr, CString(), conditions), kelGenerated);
    EXPECT_EQ(U8(run.head), "H:be");
    EXPECT_EQ(U8(run.placeholder), "P:d");
    EXPECT_EQ(U8(run.foot), "F:ac");
}

// A value chooses the output when it is a single number that differs from zero. Negative zero
// equals zero and does not choose; NaN differs from everything and does. NR and NotAsked also
// choose, as numbers other than zero.
TEST(OutputConditionsTest, WhichValuesChooseTheOutput) {
    struct Case {
        const char* what;
        int type;
        short depth;
        double number;
        bool chooses;
    };
    const Case cases[] = {
        {"2", VT_Number, 0, 2, true},
        {"-1", VT_Number, 0, -1, true},
        {"0", VT_Number, 0, 0, false},
        {"-0", VT_Number, 0, -0.0, false},
        {"NR", VT_Number, 0, NR, true},
        {"NotAsked", VT_Number, 0, NotAsked, true},
        {"NaN compares unordered", VT_Number, 0, std::numeric_limits<double>::quiet_NaN(), true},
        {"a text", VT_String, 0, 1, false},
        {"a date", VT_Date, 0, 45000, false},
        {"an array of numbers", VT_Number, 1, 1, false},
        {"no value", VT_None, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CToken value;
        value.m_type = c.type;
        value.m_arrayDepth = c.depth;
        // Set for the other types as well: the date holds 45000 and the empty value 1, so they
        // must be turned down for their type and not for a zero number. The array row does the
        // same for depth.
        value.m_number = c.number;
        // A text that reads as a number other than zero still must not choose.
        if (c.type == VT_String) value.m_text = u"1";
        EXPECT_EQ(KelOutputConditions::ChoosesOutput(value), c.chooses);
    }
}

} // namespace
