// The members of Browser (the three browser texts as name: value lists read
// without case) and of CurrentKEL, its properties and contents, run from
// scripts over an interview with a KEL element; the members a script cannot
// reach yet are called through their evaluators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueSaisie.h"
#include "interview/HostMessages.h"
#include "interview/KelMembers.h"
#include "interview/SurveyKeywordHandlers.h"
#include "interview/SurveyKeywords.h"
#include "kel/CKelControl.h"
#include "language/CompiledCode.h"
#include "survey/CElement.h"
#include "survey/CMediaResource.h"
#include "survey/CQuestionnaire.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/support/HostRecorder.h"
#include "tests/support/U8.h"

namespace {

// Allocates with plain new and fills all four fields, so callers can build a content inside a list
// initialiser. Mode and file name together form the key scripts look contents up by:
// kelModeDynamic with page.html is found as "dynamic/page.html".
CKelControlContent* Content(int type, int mode, int position, const char16_t* file) {
    auto* content = new CKelControlContent();
    content->m_type = type;
    content->m_mode = mode;
    content->m_position = position;
    content->m_fileName = file;
    return content;
}

// Package "Stars" with properties color (color, default red) and size (number,
// default 5); output "main" of dynamic page.html, share logo.png and static
// app.js, output "other" of one text.
void FillPackage(CKelControl& package) {
    package.m_name = u"Stars";
    // The order matters: scripts and evaluators address properties by position counted from 1, so
    // color must stay at 1 and size at 2 for the cases that expect Properties[2].id to be 'size'.
    const struct {
        const char16_t* id;
        int type;
        const char16_t* value;
    } properties[] = {{u"color", kelPropertyColor, u"red"}, {u"size", kelPropertyNumber, u"5"}};
    for (const auto& p : properties) {
        auto* property = new CKelControlProperty();
        property->m_id = p.id;
        property->m_type = p.type;
        property->m_value = p.value;
        package.m_properties.push_back(property);
    }
    auto* main = new CKelControlOutput();
    main->m_id = u"main";
    // Each content has a different mode, type and position, so a case reading the wrong field or
    // the wrong entry gives a visibly different word. The loop script expects the types in this
    // order, 'html;image;javascript;'.
    main->m_contents = {Content(kelContentHtml, kelModeDynamic, kelPositionPlaceholder, u"page.html"),
                        Content(kelContentImage, kelModeShare, kelPositionHead, u"logo.png"),
                        Content(kelContentJavascript, kelModeStatic, kelPositionFoot, u"app.js")};
    auto* other = new CKelControlOutput();
    other->m_id = u"other";
    // Exists so that a lookup of "dynamic/note.txt" must fail while "main" is chosen, which shows
    // that GetContent searches the chosen output and not the whole package.
    other->m_contents = {Content(kelContentText, kelModeDynamic, kelPositionNone, u"note.txt")};
    package.m_outputs = {main, other};
    package.m_dynamicTexts[u"page.html"] = u"<p>stars</p>";
}

// Sets up a started interview whose element points at a packaged resource. Tests may change
// m_element or m_saisie between runs, since each Run reads them afresh.
class KelMembersTest : public ::testing::Test {
public:
    void SetUp() override {
        // The survey has to be read before the interview starts on it; the ASSERT ends SetUp at
        // once if either step fails.
        ASSERT_TRUE(ReadSurvey(m_survey, CString(kScriptSurvey)));
        ASSERT_TRUE(m_saisie.StartInterview());
        // This is the prefix ToURL puts before a file: logo.png becomes
        // "../Resources/Survey/logo.png", and the static app.js also gets the package name,
        // "../Resources/Survey/Stars/app.js". URLTo starts from the resource's BasePath instead
        // and gives "Survey/Stars/app.js".
        m_saisie.m_resourcePath = u"../Resources/Survey/";
        auto* resource = new CMediaResource();
        resource->Type = CMediaResource::kPackageType;
        resource->BasePath = u"Survey/";
        auto* package = new CKelControl();
        FillPackage(*package);
        resource->SetPackage(package);
        m_element.Resource = m_survey.AddResource(resource);
        m_element.InstanceId = 1;
        // Outputs are counted from 0, unlike properties and contents in scripts, so this chooses
        // "main".
        m_element.OutputIndex = 0;
        // Only color gets a value from the host. size is left out on purpose of the lookup cases,
        // so that PropValue("size") has to fall back to the package default, '5'.
        m_element.MMInCtrl = u"<control><property><name>color</name><value>blue</value></property></control>";
        m_saisie.m_pHost = &m_host;
    }

    // Builds a new language object for every script, so nothing declared by one case, such as DIM
    // s, is carried into the next. Passing m_element is what gives CurrentKEL its meaning.
    ScriptRun Run(const char16_t* script) {
        CMasqueLanguage language(&m_saisie, 0, 0, nullptr, &m_element);
        return RunScript(language, CString(script));
    }

    // Must be declared before m_saisie, which keeps its address: members are built in this order
    // and destroyed in reverse, so the survey outlives the interview.
    CQuestionnaire m_survey;
    CMasqueSaisie m_saisie{&m_survey};
    CElement m_element;
    HostRecorder m_host;
};

// One script with its expected result. The value is written as the test support describes it: text
// in quotes, numbers bare, so '115' and 115 are different results. Leaving out messages demands
// that the host receives none; leaving out noticeText only means that the text is not compared.
struct MemberCase {
    const char* what;
    const char16_t* script;
    const char* value;
    std::vector<UINT> messages = {};
    std::string noticeText = "";
};

void RunCases(KelMembersTest& test, HostRecorder& host, const std::vector<MemberCase>& cases,
              ScriptRun (KelMembersTest::*run)(const char16_t*)) {
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder keeps adding to its list, so without this a notice from one case would be
        // counted in the next.
        host.received.clear();
        const ScriptRun r = (test.*run)(c.script);
        EXPECT_EQ(r.error, 0);
        EXPECT_TRUE(r.ran);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(host.Messages(), c.messages);
        // The second condition keeps received[0] from being read on an empty list; a message that
        // did not arrive has already failed the comparison above. Only the first message's text is
        // checked.
        if (!c.noticeText.empty() && !host.received.empty()) {
            EXPECT_EQ(host.received[0].second.ToUtf8(), c.noticeText);
        }
    }
}

// Adds nothing to the fixture; it only gives the Browser tests a suite name of their own.
class BrowserMembersTest : public KelMembersTest {};

TEST_F(BrowserMembersTest, MembersReadTheirTextWithoutCase) {
    // The names differ in case from the members that read them, and the values mix quoted and bare
    // forms. Mobile comes from the os entry: TRUE counts as true and gives 1, while Browser.OS
    // still returns the word as it was written.
    m_saisie.m_browserIdentity = u"NAME: \"Firefox\", Version: 115, os: TRUE";
    // "wide" is not a number, so ScreenWidth must read as 0, just like the absent color depth. The
    // two window entries are added as numbers: 800 + 600 gives 1400, not the joined text.
    m_saisie.m_browserResolution =
        u"screen-width: wide, SCREEN-HEIGHT: 900, screen-availWidth: 1270.5, window-width: 800, window-height: 600";
    // java is present but its value is empty, which Support must report as 0, the same as for a
    // name that is absent.
    m_saisie.m_browserCapabilities = u"flash: 11.2, java: \"\", Video: yes";
    const std::vector<MemberCase> cases = {
        {"a name written in capitals", u"Browser.Name", "'Firefox'"},
        {"version", u"Browser.Version", "'115'"},
        {"os", u"Browser.OS", "'TRUE'"},
        {"Mobile: os is true", u"Browser.Mobile", "1"},
        {"a width given as a word", u"Browser.ScreenWidth", "0"},
        {"a height", u"Browser.ScreenHeight", "900"},
        {"a fraction", u"Browser.ScreenAvailWidth", "1270.5"},
        {"an absent name", u"Browser.ScreenColorDepth", "0"},
        {"window", u"Browser.WindowWidth + Browser.WindowHeight", "1400"},
        {"a capability with a value", u"Browser.Support(\"FLASH\")", "1"},
        {"a capability with an empty value", u"Browser.Support(\"java\")", "0"},
        {"an absent capability", u"Browser.Support(\"audio\")", "0"},
        {"a plugin version", u"Browser.PluginVersion(\"flash\")", "'11.2'"},
        {"the argument taken as text", u"Browser.PluginVersion(\"vid\" + \"eo\")", "'yes'"},
        {"an absent plugin", u"Browser.PluginVersion(\"none\")", "''"},
        {"the browser alone where a value is needed", u"\"b:\" + Browser.Name", "'b:Firefox'"},
    };
    RunCases(*this, m_host, cases, &KelMembersTest::Run);
}

TEST_F(BrowserMembersTest, EmptyTextsAndOtherOs) {
    // Here os is present but is not true, so Mobile must depend on the value and not on the
    // entry's existence. The test sets no resolution or capabilities, so those members fall back
    // to 0.
    m_saisie.m_browserIdentity = u"os: android";
    const std::vector<MemberCase> cases = {
        {"Mobile: os is not true", u"Browser.Mobile", "0"},
        {"no name", u"Browser.Name", "''"},
        {"no resolution", u"Browser.WindowHeight", "0"},
        {"no capabilities", u"Browser.Support(\"flash\")", "0"},
    };
    RunCases(*this, m_host, cases, &KelMembersTest::Run);
    // Without an interview every text is empty.
    CMasqueLanguage language(nullptr, 0, 0, nullptr, nullptr);
    EXPECT_EQ(RunScript(language, u"Browser.Name").value, "''");
}

// The lookups differ in how they treat case. PropValue("COLOR") misses the host's color, which is
// compared with case, and then finds the default without case, hence 'red' and not 'blue'.
// GetProperty("Size") compares with case and fails. GetContent ignores case but needs the mode
// prefix. A failed lookup gives empty text and notifies the host with the name exactly as the
// script wrote it.
TEST_F(KelMembersTest, PackageAndElementMembers) {
    // URLTo works from its text alone: img/logo.png is not in the package, yet it gets a URL and
    // no notice. The part before the first slash selects the mode; an unknown one, such as
    // "http:", returns the argument unchanged, while dynamic or a missing slash gives empty text.
    const std::vector<MemberCase> cases = {
        {"name", u"CurrentKEL.Name", "'Stars'"},
        {"instance", u"CurrentKEL.InstanceId", "1"},
        {"chosen output", u"CurrentKEL.OutputId", "'main'"},
        {"properties", u"CurrentKEL.Properties.Count", "2"},
        {"contents of the chosen output", u"CurrentKEL.Contents.Count", "3"},
        {"GetValue is always empty", u"CurrentKEL.GetValue(\"color\")", "''"},
        {"a value the host set", u"CurrentKEL.PropValue(\"color\")", "'blue'"},
        {"a value it did not set: the default", u"CurrentKEL.PropValue(\"size\")", "'5'"},
        {"another case than the host's: the default found without case", u"CurrentKEL.PropValue(\"COLOR\")",
         "'red'"},
        {"no such property", u"CurrentKEL.PropValue(\"width\")", "''", {WM_UNKNOWN_PROPERTY}, "width"},
        {"a property's type", u"CurrentKEL.GetProperty(\"size\").Type", "'number'"},
        {"a property's id", u"CurrentKEL.GetProperty(\"color\").id", "'color'"},
        {"GetProperty compares with case", u"CurrentKEL.GetProperty(\"Size\").Type", "''", {WM_UNKNOWN_PROPERTY},
         "Size"},
        {"a content found without case", u"CurrentKEL.GetContent(\"Dynamic/PAGE.html\").FileName", "'page.html'"},
        {"its mode", u"CurrentKEL.GetContent(\"dynamic/page.html\").Mode", "'dynamic'"},
        {"its position", u"CurrentKEL.GetContent(\"share/logo.png\").Position", "'head'"},
        {"its type", u"CurrentKEL.GetContent(\"static/app.js\").Type", "'javascript'"},
        {"a name without mode finds no content", u"CurrentKEL.GetContent(\"page.html\").FileName", "''",
         {WM_UNKNOWN_CONTENT}, "page.html"},
        {"a content of another output", u"CurrentKEL.GetContent(\"dynamic/note.txt\").FileName", "''",
         {WM_UNKNOWN_CONTENT}, "dynamic/note.txt"},
        {"the text of a dynamic content", u"CurrentKEL.GetContent(\"dynamic/page.html\").ToText()", "'<p>stars</p>'"},
        {"no URL for a dynamic content", u"CurrentKEL.GetContent(\"dynamic/page.html\").ToURL()", "''"},
        {"a share content's URL", u"CurrentKEL.GetContent(\"share/logo.png\").ToURL()",
         "'../Resources/Survey/logo.png'"},
        {"a static content's URL", u"CurrentKEL.GetContent(\"static/app.js\").ToURL()",
         "'../Resources/Survey/Stars/app.js'"},
        {"URLTo static", u"CurrentKEL.URLTo(\"Static/app.js\")", "'Survey/Stars/app.js'"},
        {"URLTo share", u"CurrentKEL.URLTo(\"SHARE/img/logo.png\")", "'Survey/img/logo.png'"},
        {"URLTo dynamic", u"CurrentKEL.URLTo(\"dynamic/page.html\")", "''"},
        {"URLTo without a slash", u"CurrentKEL.URLTo(\"page.html\")", "''"},
        {"URLTo of another mode: the text", u"CurrentKEL.URLTo(\"http://example.org/a\")", "'http://example.org/a'"},
        {"members of the elements of the contents",
         u"DIM s = \"\"\nDIM i\nFOR i = 1 To 3\ns = s + CurrentKEL.Contents[i].Type + \";\"\nNEXT\ns",
         "'html;image;javascript;'"},
        {"members of the elements of the properties", u"CurrentKEL.Properties[2].id", "'size'"},
    };
    RunCases(*this, m_host, cases, &KelMembersTest::Run);
}

TEST_F(KelMembersTest, AChosenOutputOutsideTheOutputs) {
    // The package has two outputs, so the valid indexes are 0 and 1: the values cover one below
    // the range, the first one past it and one far outside.
    for (int index : {-1, 2, 1000}) {
        SCOPED_TRACE(index);
        m_element.OutputIndex = index;
        // Members that depend on the output turn empty, whereas the properties belong to the
        // package and still count 2. GetContent notifies the host just as for an unknown name.
        const std::vector<MemberCase> cases = {
            {"no output id", u"CurrentKEL.OutputId", "''"},
            {"no contents", u"CurrentKEL.Contents.Count", "0"},
            {"no content found", u"CurrentKEL.GetContent(\"dynamic/page.html\").FileName", "''",
             {WM_UNKNOWN_CONTENT}},
            {"properties stay", u"CurrentKEL.Properties.Count", "2"},
        };
        RunCases(*this, m_host, cases, &KelMembersTest::Run);
    }
}

TEST_F(KelMembersTest, HostValuesFromTheElementText) {
    struct Case {
        const char* what;
        const char16_t* text;
        const char* color;
    };
    // Two fallbacks must be kept apart: a property named by the host without a value child is set,
    // to empty text, and hides the default; a property not named at all, or a text that cannot be
    // parsed, leaves the default 'red'.
    const Case cases[] = {
        {"a later entry replaces an earlier one",
         u"<control><property><name>color</name><value>blue</value></property>"
         u"<property><name>color</name><value>green</value></property></control>",
         "green"},
        {"a missing value child is the empty text", u"<control><property><name>color</name></property></control>",
         ""},
        {"no host variables: the default", u"<control/>", "red"},
        {"a damaged text: the default", u"<control><property>", "red"},
        {"an empty text: the default", u"", "red"},
    };
    CKelControl package;
    FillPackage(package);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CElement element;
        element.MMInCtrl = c.text;
        EXPECT_EQ(U8(GetKelPropertyValue(u"color", &element, &package, &m_saisie)), c.color);
    }
    // Checked after the loop, so it covers all five cases: falling back to a default is not an
    // unknown property. It has to come before the next call, which does send a message.
    EXPECT_TRUE(m_host.received.empty());
    // Without element and package nothing is found, and the host hears of it.
    EXPECT_EQ(U8(GetKelPropertyValue(u"color", nullptr, nullptr, &m_saisie)), "");
    EXPECT_EQ(m_host.Messages(), std::vector<UINT>{WM_UNKNOWN_PROPERTY});
    // With no interview there is no host to notify, and the call must still return empty text.
    EXPECT_EQ(U8(GetKelPropertyValue(u"color", nullptr, nullptr, nullptr)), "");
}

// A member token over a receiver, as the compiler would bind it.
struct BoundMember {
    // Holds both tokens in the order the evaluators expect; the two pointers beside it are only
    // shortcuts to its entries.
    CompiledCode code;
    CToken* receiver;
    CToken* member;
    BoundMember(int receiverType, int memberId, const std::vector<double>& positions) {
        receiver = new CToken();
        member = new CToken();
        // The receiver must go in first: the member finds it through operand 0, which is its index
        // in this code vector.
        code.Code().push_back(receiver);
        code.Code().push_back(member);
        receiver->m_type = receiverType;
        // A single position is stored as a plain number, any other count as an array, so {1}
        // exercises the scalar path and {2, 1, 7} the path that works element by element.
        if (positions.size() == 1) receiver->m_number = positions[0];
        else {
            receiver->SetNumberArray(positions);
            // Set again after SetNumberArray, so that the receiver keeps the KEL type whatever
            // type the array call leaves behind.
            receiver->m_type = receiverType;
        }
        member->m_value = memberId;
        member->m_operands.Add(0);
        member->m_type = VT_Number; // a stale value the member must replace
        member->m_number = 42;
    }
};

TEST_F(KelMembersTest, ValueOfAPropertyThroughItsEvaluator) {
    // Value of a KEL property is bound by the compile-time survey members;
    // here it is run through the evaluator the property slot calls.
    CMasqueLanguage language(&m_saisie, 0, 0, nullptr, &m_element);
    struct Case {
        const char* what;
        std::vector<double> positions;
        int member;
        const char* value;
    };
    // Positions start at 1, so with two properties both 0 and 3 are outside and give empty text.
    // For an array the result keeps the length and order of the positions: {2, 1, 7} gives the
    // default '5', the host's 'blue' and an empty entry for 7, which does not shift or shorten the
    // rest.
    const Case cases[] = {
        {"the host's value", {1}, SP_Value, "'blue'"},
        {"the default", {2}, SP_Value, "'5'"},
        {"no property at 0", {0}, SP_Value, "''"},
        {"past the last", {3}, SP_Value, "''"},
        {"per element of an array", {2, 1, 7}, SP_Value, "[0:'5' 1:'blue' 2:'']"},
        {"type", {1}, SP_Type, "'color'"},
        {"id", {2}, SP_Id, "'size'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoundMember bound(VT_KelProperty, c.member, c.positions);
        int runError = 0;
        ASSERT_TRUE(EvaluateKelReceiverMember(&language, bound.member, bound.code.Code(), &runError));
        EXPECT_EQ(Describe(*bound.member), c.value);
    }
    // A question receiver is not the KEL's.
    BoundMember question(VT_Question, SP_Type, {0});
    int runError = 0;
    // False tells the caller that this receiver is not handled here, as opposed to handled with an
    // empty result.
    EXPECT_FALSE(EvaluateKelReceiverMember(&language, question.member, question.code.Code(), &runError));
}

TEST_F(KelMembersTest, WithoutElementOrPackage) {
    // CurrentKEL does not compile without a package, so the evaluators are called directly.
    CMasqueLanguage language(&m_saisie, 0, 0, nullptr, nullptr);
    struct Case {
        const char* what;
        int receiverType;
        int member;
        bool method;
        const char* value;
        int type;
    };
    // Even with nothing to read, each known member must set its proper result type, so that lists
    // are empty but still typed as properties or contents. An empty expected value marks the cases
    // that return an object, where the number is checked instead.
    const Case cases[] = {
        {"Properties", VT_Kel, SP_Properties, false, "[]", VT_KelProperty},
        {"Contents", VT_Kel, SP_Contents, false, "[]", VT_KelContent},
        {"Name", VT_Kel, SP_Name, false, "''", VT_String},
        {"InstanceId", VT_Kel, SP_InstanceId, false, "0", VT_Number},
        {"OutputId", VT_Kel, SP_OutputId, false, "''", VT_String},
        {"GetContent: 0 and no message", VT_Kel, SM_GetContent, true, "", VT_KelContent},
        {"GetProperty: 0 and no message", VT_Kel, SM_GetProperty, true, "", VT_KelProperty},
        {"ToText", VT_KelContent, SM_ToText, true, "''", VT_String},
        {"an unknown member gives None", VT_Kel, SP_Shortcut, false, "None", VT_None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoundMember bound(c.receiverType, c.member, {1});
        int runError = 0;
        CodeVector& code = bound.code.Code();
        bool evaluated = false;
        // The receiver type is tested first because ToText is also marked as a method, but belongs
        // to a content and has its own evaluator.
        if (c.receiverType == VT_KelContent) {
            evaluated = EvaluateKelContentMethod(&language, bound.member, code, &runError);
        } else if (c.method) {
            evaluated = EvaluateKelMethod(&language, bound.member, code, &runError);
        } else {
            evaluated = EvaluateKelProperty(&language, bound.member, code, &runError);
        }
        EXPECT_TRUE(evaluated);
        // The bound member starts as the number 42, so a type or value the evaluator forgot to
        // write shows up here. InstanceId is a number anyway; for it the 0 below is the proof.
        EXPECT_EQ(bound.member->m_type, c.type);
        if (*c.value) {
            EXPECT_EQ(Describe(*bound.member), c.value);
        } else {
            EXPECT_EQ(bound.member->m_number, 0); // no object
        }
    }
    // Unlike a failed lookup in an existing package, GetContent and GetProperty without an element
    // must stay silent.
    EXPECT_TRUE(m_host.received.empty());
}

// Records the depth the text passes are started at.
int g_depth = -1;
// Takes the place of the text expander. The "!" it appends shows in the result that the expander
// really ran on the returned text.
void RecordDepth(CString& text, CMasqueSaisie*, int, CElement*, int depth) {
    g_depth = depth;
    text += u"!";
}

TEST_F(KelMembersTest, ToTextStartsThePassesAtTheScriptsDepth) {
    // The expander is shared by all packages, so the previous one is kept and put back at the end
    // for the tests that follow.
    const CKelControl::TextExpander before = CKelControl::GetTextExpander();
    CKelControl::SetTextExpander(&RecordDepth);
    CMasqueLanguage language(&m_saisie, 0, 0, nullptr, &m_element);
    CompiledCode code;
    int error = 0, start = 0, length = 0;
    ASSERT_TRUE(language.CompileScript(u"CurrentKEL.GetContent(\"dynamic/page.html\").ToText()", &code.Code(), &error,
                                       &start, &length, 1));
    // The script is compiled once and executed three times, so the depth has to come from each
    // Execute call and not from compilation. intptr_t matches the width of the pointer the depth
    // is passed in.
    for (intptr_t depth : {0, 1, 7}) {
        SCOPED_TRACE(depth);
        CToken* result = nullptr;
        ASSERT_TRUE(language.Execute(&code.Code(), &result, nullptr, reinterpret_cast<void*>(depth)));
        EXPECT_EQ(g_depth, depth);
        // Exactly one "!" on every round also shows that the expander works on a copy: if it
        // changed the package's stored text, the second run would end in "!!".
        EXPECT_EQ(U8(result->m_text), "<p>stars</p>!");
    }
    CKelControl::SetTextExpander(before);
}

} // namespace
