// Routings: the XML reader on fragments, the preparation with and without the
// script layer's conversion, the target texts and the archive record.
#include "survey/CFiltre.h"

#include <gtest/gtest.h>

#include <memory>

#include "language/CToken.h"
#include "platform/CArchiveException.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "tests/survey/RecordTestSupport.h"

namespace {

// Indexes into Survey's question list, which the Survey constructor fills in this same order;
// IgnoredResponses keeps a parallel ID table. The enum is unscoped so that a value can be passed
// as an int to Read or used as a subscript. A new kind has to be added in all of these places at
// the same position.
enum QuestionIndex { Closed, Open, Numeric, Counter, Table };

// A questionnaire of one question of each kind the routings care about.
struct Survey {
    CQuestionnaire q;
    Survey() {
        struct Kind {
            int32_t id;
            int16_t element, type;
        } kinds[] = {{10, CQuestion::Question, 1}, {20, CQuestion::Question, 4}, {30, CQuestion::Question, 5},
                     {40, CQuestion::Loop, 4}, {50, CQuestion::Loop, 1}};
        // Closed and Table share QuestionType 1, and Open and Counter share 4, so each pair
        // differs only in ElementType. The condition cases rely on this: Counter accepts a numeric
        // condition although its QuestionType is that of Open.
        for (const Kind& k : kinds) {
            auto* question = new CQuestion;
            question->ID = k.id;
            question->ElementType = k.element;
            question->QuestionType = k.type;
            q.AddQuestion(question);
        }
    }
    // Reads <Question><Routings>routings</Routings></Question> for the question
    // at index; the first routing appended.
    CFiltre* Read(int index, const CString& routings) {
        RootMarkup m(u"<Question><Routings>" + routings + u"</Routings></Question>");
        // Remembering the size lets Read be called repeatedly on one survey. If one routing is
        // already held, the next read returns Routings[1]; further routings from the same fragment
        // are reached through At.
        const size_t before = q.Routings.size();
        CFiltre::LoadRoutingsFromXml(m.xml, *q.Questions[static_cast<size_t>(index)], q);
        // A fragment that appends nothing gives null, so callers that loop over tables assert on
        // the pointer before using it.
        return q.Routings.size() > before ? static_cast<CFiltre*>(q.Routings[before]) : nullptr;
    }
    // The stored pointers are of a base type, and the cast assumes that every entry is a CFiltre.
    // at() throws on a bad index instead of reading past the end.
    CFiltre& At(size_t i) { return *static_cast<CFiltre*>(q.Routings.at(i)); }
};

// Copies the codes into a vector so that a whole list can be compared, order included, in one
// expectation.
std::vector<DWORD> Ids(const CDWordArray& a) { return std::vector<DWORD>(a.begin(), a.end()); }

// Checks how the ConditionType attribute is reduced to the stored number. A code from the 100s or
// 200s that suits the question loses its hundreds: 102 on Closed gives 2 and 206 on Numeric gives
// 6. A mismatch gives -1, as with 102 on Open or 200 on Closed. With no usable code the condition
// is a script, stored as 5 for Closed and 9 for Numeric and Counter.
TEST(CFiltreTest, ConditionsFitTheirQuestion) {
    struct Case {
        QuestionIndex question;
        const char16_t* routing;
        int16_t stored;
        // A mismatched code still keeps its operands: 102 on Open stores -1 but also "1;3".
        // Numeric bounds are joined with '@', and a missing second bound is written as -999999.99,
        // so Value1='2' alone becomes "2@-999999.99". The unsupported codes 105 and 299 leave this
        // text empty.
        const char16_t* responses;
        // Script text is taken when the code is absent, is not a number or is 300, but not for 105
        // or 299. In the escaped row the named entity is decoded while the numeric reference stays
        // as written, so "&gt;" becomes ">" and "&#38;" is unchanged.
        const char16_t* script;
    } cases[] = {
        {Closed, u"<Routing><Condition ConditionType='102' Responses='1;3'/></Routing>", 2, u"1;3", u""},
        {Table, u"<Routing><Condition ConditionType='100' Responses='4'/></Routing>", 0, u"4", u""},
        {Open, u"<Routing><Condition ConditionType='102' Responses='1;3'/></Routing>", -1, u"1;3", u""},
        {Numeric, u"<Routing><Condition ConditionType='206' Value1='1.5' Value2='10'/></Routing>", 6, u"1.5@10", u""},
        {Counter, u"<Routing><Condition ConditionType='208' Value1='2'/></Routing>", 8, u"2@-999999.99", u""},
        {Closed, u"<Routing><Condition ConditionType='200' Value1='1'/></Routing>", -1, u"1@-999999.99", u""},
        {Closed, u"<Routing/>", 5, u"", u""},
        {Numeric, u"<Routing/>", 9, u"", u""},
        {Closed, u"<Routing><Condition>??Q1?? = 2</Condition></Routing>", 5, u"", u"??Q1?? = 2"},
        {Counter, u"<Routing><Condition ConditionType='300'>x &gt; 1 &#38;</Condition></Routing>", 9, u"",
         u"x > 1 &#38;"},
        {Closed, u"<Routing><Condition ConditionType='3x'>s</Condition></Routing>", 5, u"", u"s"},
        {Closed, u"<Routing><Condition ConditionType='105' Responses='1'>s</Condition></Routing>", -1, u"", u""},
        {Closed, u"<Routing><Condition ConditionType='299'>s</Condition></Routing>", -1, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.routing).ToUtf8());
        // Each row gets its own survey, so no routing from an earlier row can influence the
        // result.
        Survey s;
        CFiltre* r = s.Read(c.question, c.routing);
        // A failed ASSERT leaves the whole test, which keeps the dereferences below from running
        // on null.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->ConditionType, c.stored);
        EXPECT_EQ(r->Responses, CString(c.responses));
        EXPECT_EQ(r->ConditionScript, CString(c.script));
    }
}

// The reader leaves the bounds as joined text in Responses; their numeric values are checked once
// PrepareAll has run. The literals 1.5, 10 and -3 have exact binary forms, so plain equality is
// enough.
TEST(CFiltreTest, NumericBoundsAfterPreparation) {
    Survey s;
    s.Read(Numeric, u"<Routing><Condition ConditionType='206' Value1='1.5' Value2='10'/></Routing>"
                    u"<Routing><Condition ConditionType='201' Value1='-3'/></Routing>");
    CFiltre::PrepareAll(s.q);
    EXPECT_EQ(s.At(0).Value1, 1.5);
    EXPECT_EQ(s.At(0).Value2, 10.0);
    EXPECT_EQ(s.At(1).Value1, -3.0);
    // The second routing has no Value2, and the placeholder written for the missing bound comes
    // out as NR.
    EXPECT_EQ(s.At(1).Value2, NR);
    // The bounds text of a numeric question must not also be read as a list of response codes.
    EXPECT_TRUE(s.At(0).ResponseList.IsEmpty());
}

TEST(CFiltreTest, RoutingsOfAQuestionInOrder) {
    Survey s;
    s.Read(Closed, u"<Routing ID='7' Type='1' TargetQuestion='20'/><Other ID='8'/><Routing ID='9' Type='0'/>");
    // Two, not three: the element named Other is passed over even though it stands between two
    // routings.
    ASSERT_EQ(s.q.Routings.size(), 2u);
    EXPECT_EQ(s.At(0).ID, 7);
    EXPECT_EQ(s.At(0).Position, 1);
    EXPECT_EQ(s.At(0).TargetQuestion, 20);
    EXPECT_EQ(s.At(1).ID, 9);
    // Position counts from 1 over the Routing elements alone, so the skipped sibling leaves no
    // gap.
    EXPECT_EQ(s.At(1).Position, 2);
    EXPECT_EQ(s.At(1).TargetQuestion, 0);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(s.At(i).QuestionID, 10);
        // Each routing points back to the questionnaire it was read into, as well as carrying the
        // ID of its question.
        EXPECT_EQ(s.At(i).Owner, &s.q);
    }
    // A question without Routings adds nothing.
    RootMarkup m(u"<Question><Other/></Question>");
    CFiltre::LoadRoutingsFromXml(m.xml, *s.q.Questions[0], s.q);
    EXPECT_EQ(s.q.Routings.size(), 2u);
}

TEST(CFiltreTest, AttributesKeepTheirRules) {
    Survey s;
    // Booleans: "true" and integers count; "false" and other words give the default.
    CFiltre* r = s.Read(Closed, u"<Routing ID='x' Type='70000' Before='true' After='false' During='yes' "
                                u"WhenSkipped='-1' Versions='1;x;3'/>");
    // Text that is not a number reads as 0 rather than rejecting the routing.
    EXPECT_EQ(r->ID, 0);
    // The type is narrowed to 16 bits, so 70000 wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(r->RoutingType, 4464);
    EXPECT_TRUE(r->Before);
    // The default of After is true, which is why the word "false" leaves it set. The second read
    // below shows that 0 does clear it.
    EXPECT_TRUE(r->After);
    // During defaults to false, so the unrecognised word "yes" leaves it off.
    EXPECT_FALSE(r->During);
    EXPECT_TRUE(r->WhenSkipped);
    // Entries of the list that are not numbers are dropped and the rest keep their order: "1;x;3"
    // gives 1 and 3.
    EXPECT_EQ(Ids(r->Versions), (std::vector<DWORD>{1, 3}));
    r = s.Read(Closed, u"<Routing After='0'/>");
    EXPECT_FALSE(r->After);
    EXPECT_EQ(r->RoutingType, 0);
}

// Checks which attributes or child elements supply the target for each routing type. The same two
// text fields carry different things: numbers as text for types 3 and 22, scripts for 5 and 18,
// and the contents of type-specific elements for others.
TEST(CFiltreTest, TypeTargets) {
    struct Case {
        const char16_t* routing;
        // -1 marks the types that do not take a question as target, even when the attribute is
        // present, as for type 6 with TargetQuestion='6'. A type that does take one reads a
        // missing attribute as 0, as types 18 and 22 show.
        int32_t target;
        // For types 3 and 22 the attribute goes through a number before it becomes text, so
        // Secondary='x' ends up as "0". Type 14 ignores its Recording child, while types 19 and 20
        // read theirs.
        const char16_t* t1;
        const char16_t* t2;
    } cases[] = {
        {u"<Routing Type='3' TargetQuestion='5' Primary='12' Secondary='x'/>", 5, u"12", u"0"},
        {u"<Routing Type='22' Primary='-4' Secondary='8'/>", 0, u"-4", u"8"},
        {u"<Routing Type='5' TargetQuestion='6'><Condition/><IfTrue>a</IfTrue><IfFalse>b</IfFalse></Routing>", 6,
         u"a", u"b"},
        {u"<Routing Type='18'><IfFalse>b</IfFalse></Routing>", 0, u"", u"b"},
        {u"<Routing Type='6' TargetQuestion='6'><DB>d</DB><Query>q</Query></Routing>", -1, u"d", u"q"},
        {u"<Routing Type='7'><Program>p.exe</Program><Parameters>-x &amp; y</Parameters></Routing>", -1,
         u"p.exe", u"-x & y"},
        // Children are read in a fixed order: one placed before its sibling is not seen.
        {u"<Routing Type='7'><Parameters>-x</Parameters><Program>p</Program></Routing>", -1, u"p", u""},
        {u"<Routing Type='10'><EmailInfo>e</EmailInfo></Routing>", -1, u"e", u""},
        {u"<Routing Type='11' TargetQuestion='3'><QuestionOrder>1;2</QuestionOrder></Routing>", 3, u"1;2", u""},
        {u"<Routing Type='16'><ConjointInfo>c</ConjointInfo></Routing>", -1, u"c", u""},
        {u"<Routing Type='19'><Recording>r</Recording></Routing>", -1, u"r", u""},
        {u"<Routing Type='20'><Recording>r2</Recording></Routing>", -1, u"r2", u""},
        {u"<Routing Type='14' TargetQuestion='3'><Recording>r</Recording></Routing>", -1, u"", u""},
        {u"<Routing Type='13' TargetQuestion='3'/>", 3, u"", u""},
        {u"<Routing Type='17' TargetQuestion='3'/>", 3, u"", u""},
        {u"<Routing Type='15' TargetQuestion='4'/>", 4, u"", u""},
        {u"<Routing Type='21' TargetQuestion='3'/>", -1, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.routing).ToUtf8());
        Survey s;
        CFiltre* r = s.Read(Closed, c.routing);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->TargetQuestion, c.target);
        EXPECT_EQ(r->TargetText1, CString(c.t1));
        EXPECT_EQ(r->TargetText2, CString(c.t2));
    }
}

TEST(CFiltreTest, NumberTargetsMessageAndBlocking) {
    Survey s;
    // The language has to be set before reading, because message text outside any text element is
    // filed under it. Here "Non" goes under 0x40C and "No" under its own Lid, 1033.
    s.q.DefaultLanguage = 0x40C;
    CFiltre* r = s.Read(Closed, u"<Routing Type='2' Blocking='1' TargetQuestion='3'>"
                                u"<Message>Non<text Lid='1033'>No</text></Message></Routing>");
    EXPECT_TRUE(r->Blocking);
    // Type 2 is another type without a target question, so the attribute is discarded.
    EXPECT_EQ(r->TargetQuestion, -1);
    EXPECT_EQ(r->Message, (TranslationMap{{0x40C, u"Non"}, {1033, u"No"}}));
    r = s.Read(Closed, u"<Routing Type='8' LanguageID='1036' Charset='4' VersionID='2'/>");
    EXPECT_EQ(r->LanguageID, 1036);
    // Type 8 reads only its own number. Charset and VersionID become -1 although the fragment
    // supplies both.
    EXPECT_EQ(r->Charset, -1);
    EXPECT_EQ(r->VersionID, -1);
    r = s.Read(Closed, u"<Routing Type='9' Charset='x'/>");
    // Type 9 does use Charset, so an unreadable value gives 0. The -1 of the previous case means
    // that the field does not apply.
    EXPECT_EQ(r->Charset, 0);
    r = s.Read(Closed, u"<Routing Type='12' VersionID='3'/>");
    EXPECT_EQ(r->VersionID, 3);
    // Unlike Charset and VersionID, LanguageID is 0 when the type does not use it.
    EXPECT_EQ(r->LanguageID, 0);
}

TEST(CFiltreTest, IgnoredResponses) {
    struct Case {
        // The routing itself sits on the Numeric question in all rows; only the question it
        // targets varies. That target decides whether the list becomes codes: "3;5" gives {3, 5}
        // for Closed but nothing for Open, although the text is kept in both cases.
        QuestionIndex target;
        const char16_t* ignored;
        // Gui selects the meaning of the element's text. With 1 it is a fixed list and goes to
        // FixedListText; with 2 it is a script and goes to TargetText1. With 3, without the
        // attribute or without the element, the routing counts as a fixed list with no text.
        bool fixed;
        const char16_t* fixedText;
        const char16_t* t1;
        std::vector<DWORD> codes;
    } cases[] = {
        {Closed, u"<Ignored Gui='1'>3;5</Ignored>", true, u"3;5", u"", {3, 5}},
        {Table, u"<Ignored Gui='1'>7</Ignored>", true, u"7", u"", {7}},
        {Open, u"<Ignored Gui='1'>3;5</Ignored>", true, u"3;5", u"", {}},
        {Closed, u"<Ignored Gui='2'>{1,2}</Ignored>", false, u"", u"{1,2}", {}},
        {Closed, u"<Ignored Gui='3'>3</Ignored>", true, u"", u"", {}},
        {Closed, u"<Ignored>3</Ignored>", true, u"", u"", {}},
        {Closed, u"", true, u"", u"", {}},
    };
    // Question IDs in the order of QuestionIndex, so that a case's target can be used directly as
    // the subscript.
    const int32_t targetIds[] = {10, 20, 30, 40, 50};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.ignored).ToUtf8());
        Survey s;
        CFiltre* r = s.Read(Numeric, FormatText(u"<Routing Type='4' TargetQuestion='%d'>%s</Routing>",
                                                targetIds[c.target], c.ignored));
        CFiltre::PrepareAll(s.q);
        EXPECT_EQ(r->IsFixedList, c.fixed);
        EXPECT_EQ(r->FixedListText, CString(c.fixedText));
        EXPECT_EQ(r->TargetText1, CString(c.t1));
        EXPECT_EQ(Ids(r->TargetCodes), c.codes);
    }
}

TEST(CFiltreTest, PreparationBuildsResponseListsAgain) {
    Survey s;
    CFiltre* r = s.Read(Closed, u"<Routing><Condition ConditionType='101' Responses='2; 4;x;6'/></Routing>");
    CFiltre::PrepareAll(s.q);
    // Spaces around a code are accepted and the entry "x" is dropped, so four entries give three
    // codes.
    EXPECT_EQ(Ids(r->ResponseList), (std::vector<DWORD>{2, 4, 6}));
    // Two of the cache slots are filled by hand, as if their scripts had been compiled, so that
    // the rebuild has something to discard.
    r->Caches[0].compiled = true;
    r->Caches[0].code.Code().push_back(new CToken);
    r->Caches[2].compiled = true;
    r->Caches[2].code.Code().push_back(new CToken);
    r->Responses = u"9";
    // Called directly on one routing after its text has changed. The result is {9} and not {2, 4,
    // 6, 9}, which shows that the list is replaced and not extended.
    r->BuildResponseLists(s.q);
    EXPECT_EQ(Ids(r->ResponseList), (std::vector<DWORD>{9}));
    // A rebuild must drop both the flag and the code of every slot. Code left behind would still
    // belong to the old text.
    for (const CFiltre::ScriptCache& cache : r->Caches) {
        EXPECT_FALSE(cache.compiled);
        EXPECT_TRUE(cache.code.IsEmpty());
    }
    // A question the survey does not hold leaves the lists empty.
    r->QuestionID = 999;
    // The list still holds 9 at this point, so an empty result proves that clearing happens even
    // when the question lookup fails.
    r->BuildResponseLists(s.q);
    EXPECT_TRUE(r->ResponseList.IsEmpty());
    EXPECT_EQ(r->Value1, NR);
    // Code still cached is freed with the routing.
    r->Caches[1].code.Code().push_back(new CToken);
}

CString MarkConverted(CQuestionnaire&, const CString& script, int32_t questionID) {
    return FormatText(u"[%d]%s", questionID, script);
}

// Runs the same seven routings with and without a converter and compares the four texts a
// converter might touch.
TEST(CFiltreTest, ScriptsConvertOnlyThroughTheInstalledHook) {
    const char16_t* routings = u"<Routing><Condition>c</Condition></Routing>"
                               u"<Routing Type='4'><Condition ConditionType='101'>c</Condition>"
                               u"<Ignored Gui='2'>i</Ignored></Routing>"
                               u"<Routing Type='4'><Ignored Gui='1'>1</Ignored></Routing>"
                               u"<Routing Type='5'><IfTrue>t</IfTrue><IfFalse>f</IfFalse></Routing>"
                               u"<Routing Type='18'><IfTrue>t</IfTrue></Routing>"
                               u"<Routing Type='11'><QuestionOrder>o</QuestionOrder></Routing>"
                               u"<Routing Type='6'><DB>d</DB><Query>q</Query></Routing>";
    struct Expect {
        // An empty condition script is still handed to the hook, which gives a bare "[10]". The
        // second routing is the exception: its code 101 is not a script condition, so its text
        // stays empty. Fixed lists and the two type 6 texts are left unmarked, and so is the
        // missing IfFalse of type 18.
        const char16_t *script, *t1, *t2, *fixed;
    } converted[] = {
        {u"[10]c", u"", u"", u""}, {u"", u"[10]i", u"", u""}, {u"[10]", u"", u"", u"1"},
        {u"[10]", u"[10]t", u"[10]f", u""}, {u"[10]", u"[10]t", u"", u""}, {u"[10]", u"[10]o", u"", u""},
        {u"[10]", u"d", u"q", u""},
    };
    // The converter is static and shared by the whole program, so this test first makes sure that
    // none is left installed.
    ASSERT_EQ(CFiltre::GetScriptConverter(), nullptr);
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        Survey s;
        s.Read(Closed, routings);
        CFiltre::SetScriptConverter(installed ? &MarkConverted : nullptr);
        CFiltre::PrepareAll(s.q);
        // Removed straight after use, before the assertion below can leave the test early and pass
        // the hook on to later tests.
        CFiltre::SetScriptConverter(nullptr);
        ASSERT_EQ(s.q.Routings.size(), std::size(converted));
        for (size_t i = 0; i < std::size(converted); ++i) {
            SCOPED_TRACE(i);
            const CFiltre& r = s.At(i);
            CString script = converted[i].script, t1 = converted[i].t1, t2 = converted[i].t2;
            // Without a hook the texts should come through unchanged, so the expected values are
            // the same ones with the mark removed: "[10]c" becomes "c".
            if (!installed) {
                script.Replace(u"[10]", u"");
                t1.Replace(u"[10]", u"");
                t2.Replace(u"[10]", u"");
            }
            EXPECT_EQ(r.ConditionScript, script);
            EXPECT_EQ(r.TargetText1, t1);
            EXPECT_EQ(r.TargetText2, t2);
            EXPECT_EQ(r.FixedListText, CString(converted[i].fixed));
        }
    }
}

// A routing with every archived field set.
std::unique_ptr<CFiltre> FullRouting() {
    auto r = std::make_unique<CFiltre>();
    r->ID = 0x11;
    // Type 7 archives its two target texts as they stand. The number types would write a number in
    // place of the first text, and type 4 would drop or blank them.
    r->RoutingType = 7;
    r->QuestionID = 0x22;
    r->TargetQuestion = -1;
    r->ConditionType = 5;
    r->ConditionScript = u"s";
    r->Blocking = true;
    r->Responses = u"r";
    r->FixedListText = u"f";
    r->TargetText1 = u"p";
    r->TargetText2 = u"";
    r->Before = true;
    r->During = false;
    r->After = true;
    r->LanguageID = 0x40C;
    r->ExtraFlag2 = true;
    r->ExtraFlag = true;
    r->Versions.Add(3);
    r->ExtraText = u"e";
    // Deliberately the opposite of what a record older than 501 loads as, so that a missing field
    // can be told from a stored one.
    r->WhenSkipped = false;
    r->Position = 2;
    r->Message = {{0x409, u"m"}};
    return r;
}

// The record of FullRouting at 503, by field.
constexpr const char* kFullRecord503 =
    "11 00 00 00 | 07 00 | 22 00 00 00 | FF FF FF FF | 05 00 | FF FE FF 01 73 00 | 01 00 00 00 |"
    " FF FE FF 01 72 00 | FF FE FF 01 66 00 | FF FE FF 01 70 00 | FF FE FF 00 |"
    " 01 00 00 00 | 00 00 00 00 | 01 00 00 00 | 0C 04 00 00 | 01 00 00 00 |"
    " 01 00 00 00 | 01 00 03 00 00 00 |"    // 408: ExtraFlag, Versions
    " FF FE FF 01 65 00 | 00 00 00 00 |"    // 501: ExtraText, WhenSkipped
    " 02 00 00 00 |"                        // 502: Position
    " 01 00 00 00 | 09 04 00 00 | FF FE FF 01 6D 00"; // Message

TEST(CFiltreTest, ArchiveRecordAtEachVersion) {
    auto r = FullRouting();
    struct Case {
        // Versions 503 and 502 share one layout. Going down, 501 lacks Position, 408 also lacks
        // ExtraText and WhenSkipped, and 402 also lacks ExtraFlag and Versions. Message closes the
        // record in each of them, so the gated fields drop out from in front of it.
        int32_t version;
        const char* gated; // the record without the gated parts that this version lacks
    } cases[] = {
        {503, kFullRecord503},
        {502, kFullRecord503},
        {501,
         "11 00 00 00 07 00 22 00 00 00 FF FF FF FF 05 00 FF FE FF 01 73 00 01 00 00 00 FF FE FF 01 72 00"
         " FF FE FF 01 66 00 FF FE FF 01 70 00 FF FE FF 00 01 00 00 00 00 00 00 00 01 00 00 00 0C 04 00 00"
         " 01 00 00 00 01 00 00 00 01 00 03 00 00 00 FF FE FF 01 65 00 00 00 00 00"
         " 01 00 00 00 09 04 00 00 FF FE FF 01 6D 00"},
        {408,
         "11 00 00 00 07 00 22 00 00 00 FF FF FF FF 05 00 FF FE FF 01 73 00 01 00 00 00 FF FE FF 01 72 00"
         " FF FE FF 01 66 00 FF FE FF 01 70 00 FF FE FF 00 01 00 00 00 00 00 00 00 01 00 00 00 0C 04 00 00"
         " 01 00 00 00 01 00 00 00 01 00 03 00 00 00 01 00 00 00 09 04 00 00 FF FE FF 01 6D 00"},
        {402,
         "11 00 00 00 07 00 22 00 00 00 FF FF FF FF 05 00 FF FE FF 01 73 00 01 00 00 00 FF FE FF 01 72 00"
         " FF FE FF 01 66 00 FF FE FF 01 70 00 FF FE FF 00 01 00 00 00 00 00 00 00 01 00 00 00 0C 04 00 00"
         " 01 00 00 00 01 00 00 00 09 04 00 00 FF FE FF 01 6D 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string bytes = StoreRecord(*r, c.version);
        // Passing both sides through ToHexText gives them the same spacing, so the bars and line
        // breaks in the expected text do not matter and a failure prints as readable hex.
        EXPECT_EQ(ToHexText(bytes), ToHexText(HexBytes(c.gated)));

        CFiltre back;
        EXPECT_TRUE(LoadRecord(back, bytes, c.version));
        EXPECT_EQ(back.ID, r->ID);
        EXPECT_EQ(back.ConditionScript, r->ConditionScript);
        EXPECT_EQ(back.TargetText1, CString(u"p"));
        EXPECT_EQ(back.LanguageID, 0x40C);
        EXPECT_EQ(back.Message, r->Message);
        // Fields that the version did not store must keep the value of a fresh object. This and
        // the next checks use the same thresholds as the layouts above: 408, 501 and 502.
        EXPECT_EQ(back.ExtraFlag, c.version >= 408);
        EXPECT_EQ(back.Versions.GetSize(), c.version >= 408 ? 1 : 0);
        EXPECT_EQ(back.ExtraText, CString(c.version >= 501 ? u"e" : u""));
        // Older records did not know the flag: they read as routings that apply when skipped.
        EXPECT_EQ(back.WhenSkipped, c.version < 501);
        EXPECT_EQ(back.Position, c.version >= 502 ? 2 : 0);
        EXPECT_EQ(PrefixesNotEndOfFile<CFiltre>(bytes, c.version), 0);
    }
}

TEST(CFiltreTest, TargetTextsThroughTheArchive) {
    struct Case {
        int16_t type;
        bool fixed;
        const char16_t *t1, *t2;
        int32_t number;
        // Which texts are written depends on the type. A fixed list of type 4 writes neither, and
        // its script form writes only the first. Types 8, 9 and 12 write their number as text and
        // ignore both target texts, so 1036 with "t" and "u" is archived as "1036" and "".
        const char16_t *first, *second; // as archived
        bool fixedBack;
        const char16_t *t1Back, *t2Back;
        int32_t numberBack;
    } cases[] = {
        {4, true, u"ignored", u"x", 0, u"", u"", true, u"", u"", 0},
        {4, false, u"{1}", u"x", 0, u"{1}", u"", false, u"{1}", u"", 0},
        // An empty filter script reads back as a fixed list.
        {4, false, u"", u"", 0, u"", u"", true, u"", u"", 0},
        {8, true, u"t", u"u", 1036, u"1036", u"", true, u"", u"", 1036},
        {9, true, u"", u"", -1, u"-1", u"", true, u"", u"", -1},
        {12, true, u"", u"", 7, u"7", u"", true, u"", u"", 7},
        {7, true, u"a", u"b", 0, u"a", u"b", true, u"a", u"b", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CFiltre r;
        r.RoutingType = c.type;
        r.IsFixedList = c.fixed;
        r.TargetText1 = c.t1;
        r.TargetText2 = c.t2;
        // Picks the number that belongs to the type: LanguageID for 8, Charset for 9, VersionID
        // otherwise. Types 4 and 7 also fall through to VersionID, which is why each use is
        // guarded by type >= 8.
        int32_t CFiltre::*field = c.type == 8 ? &CFiltre::LanguageID : c.type == 9 ? &CFiltre::Charset : &CFiltre::VersionID;
        if (c.type >= 8) r.*field = c.number;
        CString first, second;
        r.GetTargetTexts(&first, &second);
        EXPECT_EQ(first, CString(c.first));
        EXPECT_EQ(second, CString(c.second));

        CFiltre back;
        // The type has to be set before the texts, because SetTargetTexts depends on it to decide
        // where they go.
        back.RoutingType = c.type;
        // LanguageID is also archived in its own right; only the text may set the others.
        back.SetTargetTexts(first, second);
        EXPECT_EQ(back.IsFixedList, c.fixedBack);
        EXPECT_EQ(back.TargetText1, CString(c.t1Back));
        EXPECT_EQ(back.TargetText2, CString(c.t2Back));
        if (c.type >= 8) {
            EXPECT_EQ(back.*field, c.numberBack);
        }
    }
    CFiltre r;
    r.RoutingType = 9;
    r.SetTargetTexts(u"x", u"");
    // Archived text that is not a number gives 0, just as an unreadable Charset attribute does in
    // the XML reader.
    EXPECT_EQ(r.Charset, 0);
}

TEST(CFiltreTest, StoredThroughTheObjectProtocol) {
    auto r = FullRouting();
    CArchiveVersion out;
    out.WriteObject(r.get());
    const std::string bytes(out.GetStoredBytes());
    // The 13 bytes are six of header followed by the seven letters of the class name, stored one
    // byte per character.
    EXPECT_EQ(bytes.substr(0, 13), HexBytes("FF FF 01 00 07 00") + "CFiltre");

    CArchiveVersion in(bytes);
    std::unique_ptr<CObject> back(in.ReadObject(RuntimeClassOf<CFiltre>()));
    // The archive returns a plain CObject, so the dynamic cast verifies that the class named in
    // the stream was the one created.
    auto* routing = dynamic_cast<CFiltre*>(back.get());
    ASSERT_NE(routing, nullptr);
    EXPECT_EQ(routing->Position, 2);
    // Nothing may be left over; unread bytes would mean that loading and storing disagree about
    // the record.
    EXPECT_EQ(in.GetRemaining(), 0u);
    // A truncated object is freed (the sanitizer watches) and reported.
    for (size_t n = 6; n < bytes.size(); n += 7) {
        // The cuts fall at 6, 13, 20 and so on: first just before the class name, then just after
        // it, then inside the record. The view refers to bytes without copying, so bytes must
        // outlive the archive.
        CArchiveVersion cut(std::string_view(bytes).substr(0, n));
        EXPECT_THROW(cut.ReadObject(RuntimeClassOf<CFiltre>()), CArchiveException);
    }
}

} // namespace
