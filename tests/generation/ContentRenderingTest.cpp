// Content rendering: every content type in each mode and position, with and
// without yield and attributes, down to the bytes of the HTML it writes, and
// which texts go through the text passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interview/CMasqueSaisie.h"
#include "survey/CElement.h"
#include "tests/generation/GenerationTestSupport.h"
#include "tests/support/U8.h"

namespace {


// A package named Pkg with a text of each kind that generation inserts.
void AddTexts(CKelControl& package) {
    package.m_name = u"Pkg";
    package.m_dynamicTexts[u"a.css"] = u"b{}";
    package.m_dynamicTexts[u"a.js"] = u"go();";
    package.m_dynamicTexts[u"a.txt"] = u"hello";
    package.m_dynamicTexts[u"a.html"] = u"<b>dyn</b>";
    package.m_staticTexts[u"s.html"] = u"<i>static !!1!!</i>";
    package.m_shareTexts[u"s.html"] = u"<u>share</u>";
}

// The expected bytes for m.swf in a static-mode package named Pkg. The URL is the resource base,
// then the package name and a slash, then the file, and it appears three times: in both movie
// params and in the data attribute. The share and unknown-mode cases derive their own text from
// this one, so a change here moves three expectations at once. Lines end in CR LF, which the
// comparison sees.
const char* const kFlashStatic =
    "<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\" width=\"800\" height=\"1200\">\r\n"
    "\t<param name=\"movie\" value=\"../Resources/Survey/Pkg/m.swf\"/>\r\n"
    "\t<!--[if !IE]>-->\r\n"
    "\t\t<object type=\"application/x-shockwave-flash\" data=\"../Resources/Survey/Pkg/m.swf\" width=\"800\" "
    "height=\"1200\">\r\n"
    "\t\t<param name=\"movie\" value=\"../Resources/Survey/Pkg/m.swf\"/>\r\n"
    "\t<!--<![endif]-->\r\n"
    "\t\t<a href=\"https://get.adobe.com/flashplayer/\">\r\n"
    "\t\t<img src=\"https://www.adobe.com/images/shared/download_buttons/get_flash_player.gif\" alt=\"Get Adobe "
    "Flash Player\" />\r\n"
    "\t\t</a>\r\n"
    "\t<!--[if !IE]>-->\r\n"
    "\t</object>\r\n"
    "\t<!--<![endif]-->\r\n"
    "</object>\r\n";

// One content rendered alone, with all it may leave behind: the code, the three texts and the
// trace of the passes. Fields are filled by position in the tables, so reordering them would
// silently shift the strings, since head, placeholder and foot share a type.
struct RenderCase {
    const char* what;
    ContentSpec content;
    // In these tables 0 is success, even where nothing is written. 9 is dynamic mode for flash,
    // image, video, audio or binary content, 10 is binary content with no yield at a position
    // other than none, and 12 is text content in share or static mode.
    int result;
    // What each text holds after its prefix ("H:", "P:", "F:").
    std::string head, placeholder, foot;
    // The texts the passes saw, in order.
    std::vector<std::string> expanded;
};

// Builds a new package, recorder and run for every case, so neither texts nor recorded expansions
// carry over. The expectations are non-fatal, so a failing case still lets the later ones run, and
// the trace names the case that failed.
void RunRenderCases(const std::vector<RenderCase>& cases) {
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Never handed to Run: being in scope during the run is what makes the expansions land
        // here. It puts each expanded text between angle brackets, so "screen" comes out as
        // "<screen>" and a text that skipped the passes shows up bare.
        RecordingPasses passes;
        CKelControl package;
        AddTexts(package);
        AddOutput(package, u"o", CString(), {c.content});
        TableConditions conditions;
        GenerationRun run;
        EXPECT_EQ(run.Run(package, nullptr, u"o", conditions), c.result);
        // Each text begins with its own prefix, so these comparisons also catch output that
        // overwrites a text instead of appending to it, and an expected empty string means that
        // only the prefix is left.
        EXPECT_EQ(U8(run.head), "H:" + c.head);
        EXPECT_EQ(U8(run.placeholder), "P:" + c.placeholder);
        EXPECT_EQ(U8(run.foot), "F:" + c.foot);
        // Compares order and count as well as content, so a text expanded twice, or attributes
        // expanded after the body, fails even when the HTML is right.
        EXPECT_EQ(passes.Texts(), c.expanded);
    }
}

// Short names keep the table rows readable. Modes outside these three, such as 3, 5, 7 and -1,
// stand in the tables as plain numbers to reach the unknown-mode paths.
constexpr int kDynamic = kelModeDynamic, kShare = kelModeShare, kStatic = kelModeStatic;
constexpr int kNone = kelPositionNone, kHead = kelPositionHead, kPlace = kelPositionPlaceholder,
              kFoot = kelPositionFoot;

// The dynamic refusal comes before the yield is looked at, so a yield does not rescue it. An
// unknown mode is not refused: the whole object is still written, with an empty string wherever
// the URL would stand.
TEST(ContentRenderingTest, Flash) {
    RunRenderCases({
        {"dynamic gives 9", {kelContentFlash, kDynamic, kPlace, u"m.swf"}, 9, "", "", "", {}},
        {"dynamic gives 9 even with a yield", {kelContentFlash, kDynamic, kPlace, u"m.swf", u"Y"}, 9, "", "", "", {}},
        {"static: the object with the static URL three times", {kelContentFlash, kStatic, kPlace, u"m.swf"}, 0, "",
         kFlashStatic, "", {}},
        {"share: the share URL", {kelContentFlash, kShare, kFoot, u"m.swf"}, 0, "", "",
         [] {
             // The share URL has no package folder, so "../Resources/Survey/Pkg/m.swf" becomes
             // "../Resources/Survey/m.swf" in all three places. The loop needs no step, because
             // each erase removes the match it found and the search ends once none is left.
             std::string html = kFlashStatic;
             for (size_t at; (at = html.find("Pkg/")) != std::string::npos;) html.erase(at, 4);
             return html;
         }(),
         {}},
        {"a yield is expanded in place of the object", {kelContentFlash, kShare, kHead, u"m.swf", u"Y!!1!!"}, 0,
         "<Y!!1!!>", "", "", {"Y!!1!!"}},
        {"an unknown mode has no URL", {kelContentFlash, 3, kHead, u"m.swf"}, 0,
         [] {
             // 29 is the length of the URL searched for, so the two must change together. What
             // remains is value="" and data="" around otherwise unchanged markup.
             std::string html = kFlashStatic;
             for (size_t at; (at = html.find("../Resources/Survey/Pkg/m.swf")) != std::string::npos;)
                 html.erase(at, 29);
             return html;
         }(),
         "", "", {}},
    });
}

// Dynamic mode writes the text inline, while share and static only link to the file. The trace of
// the first case fixes the order: attribute values first, then the body. A missing text leaves the
// style empty without brackets, which shows that the passes were not called on it. Unlike flash,
// an unknown mode writes no tag at all and leaves the attributes unexpanded.
TEST(ContentRenderingTest, Css) {
    RunRenderCases({
        {"dynamic: inline style of the expanded text, attributes expanded first",
         {kelContentCss, kDynamic, kHead, u"a.css", u"", {{u"media", u"screen"}}}, 0,
         "<style type=\"text/css\" media=\"<screen>\"><b{}></style>\r\n", "", "", {"screen", "b{}"}},
        {"dynamic without its text: an empty style, nothing expanded", {kelContentCss, kDynamic, kHead, u"no.css"},
         0, "<style type=\"text/css\"></style>\r\n", "", "", {}},
        {"share: linked by the share URL", {kelContentCss, kShare, kHead, u"a.css"}, 0,
         "<link rel=\"stylesheet\" type=\"text/css\" href=\"../Resources/Survey/a.css\" />\r\n", "", "", {}},
        {"static: linked by the static URL, with attributes",
         {kelContentCss, kStatic, kFoot, u"a.css", u"", {{u"media", u"print"}, {u"Title", u"t"}}}, 0, "", "",
         "<link rel=\"stylesheet\" type=\"text/css\" href=\"../Resources/Survey/Pkg/a.css\" media=\"<print>\" "
         "Title=\"<t>\" />\r\n",
         {"print", "t"}},
        {"a yield replaces the tag and its attributes are not expanded",
         {kelContentCss, kStatic, kPlace, u"a.css", u"<i>y</i>", {{u"media", u"print"}}}, 0, "", "<<i>y</i>>", "",
         {"<i>y</i>"}},
        {"an unknown mode writes nothing", {kelContentCss, 5, kHead, u"a.css", u"", {{u"media", u"print"}}}, 0, "",
         "", "", {}},
    });
}

// The static and share maps both hold s.html with different texts, so reading the wrong map would
// show. Asking for S.HTML still finds the share text, so the lookup disregards case. Only the
// dynamic text goes through the passes: the marks in the static one come out untouched.
TEST(ContentRenderingTest, Html) {
    RunRenderCases({
        {"dynamic: the expanded text, the yield ignored", {kelContentHtml, kDynamic, kPlace, u"a.html", u"IGNORED"},
         0, "", "<<b>dyn</b>>", "", {"<b>dyn</b>"}},
        {"static: the text as read, without the passes", {kelContentHtml, kStatic, kPlace, u"s.html", u"IGNORED"}, 0,
         "", "<i>static !!1!!</i>", "", {}},
        {"share: the share map's text", {kelContentHtml, kShare, kFoot, u"S.HTML"}, 0, "", "", "<u>share</u>", {}},
        {"a file that was not read gives nothing", {kelContentHtml, kStatic, kHead, u"no.html"}, 0, "", "", "", {}},
        {"an unknown mode gives nothing", {kelContentHtml, 3, kHead, u"a.html"}, 0, "", "", "", {}},
    });
}

// The type attribute is taken out of the list whatever its case and written raw, so its marks
// survive and it is absent from the trace. The other attributes are expanded before the script
// body, hence "d" ahead of "go();".
TEST(ContentRenderingTest, Javascript) {
    RunRenderCases({
        {"dynamic: the type attribute becomes the script type and leaves the list",
         {kelContentJavascript, kDynamic, kFoot, u"a.js", u"", {{u"Type", u"text/x-t !!1!!"}, {u"defer", u"d"}}}, 0,
         "", "", "<script type=\"text/x-t !!1!!\" defer=\"<d>\"><go();></script>\r\n", {"d", "go();"}},
        {"share: linked, the default type", {kelContentJavascript, kShare, kHead, u"a.js"}, 0,
         "<script type=\"text/javascript\" src=\"../Resources/Survey/a.js\"></script>\r\n", "", "", {}},
        {"static: an empty TYPE gives the default type and is not listed",
         {kelContentJavascript, kStatic, kHead, u"a.js", u"", {{u"TYPE", u""}, {u"async", u"a"}}}, 0,
         "<script type=\"text/javascript\" src=\"../Resources/Survey/Pkg/a.js\" async=\"<a>\"></script>\r\n", "", "",
         {"a"}},
        {"a yield is expanded in place of the tag",
         {kelContentJavascript, kDynamic, kPlace, u"a.js", u"Y", {{u"type", u"x"}}}, 0, "", "<Y>", "", {"Y"}},
        {"an unknown mode writes nothing", {kelContentJavascript, -1, kHead, u"a.js"}, 0, "", "", "", {}},
    });
}

// A yield here goes in as written, whereas flash, stylesheet and script yields are expanded;
// attribute values are expanded when the tag itself is written. An unknown mode still writes the
// tag, with an empty src, and reports 0.
TEST(ContentRenderingTest, MediaTags) {
    RunRenderCases({
        {"image static, attributes expanded", {kelContentImage, kStatic, kPlace, u"s.svg", u"", {{u"alt", u"!!x!!"}}},
         0, "", "<img src=\"../Resources/Survey/Pkg/s.svg\" alt=\"<!!x!!>\"></img>\r\n", "", {"!!x!!"}},
        {"video share", {kelContentVideo, kShare, kHead, u"v.mp4"}, 0,
         "<video src=\"../Resources/Survey/v.mp4\"></video>\r\n", "", "", {}},
        {"audio static", {kelContentAudio, kStatic, kFoot, u"a.ogg"}, 0, "", "",
         "<audio src=\"../Resources/Survey/Pkg/a.ogg\"></audio>\r\n", {}},
        {"image dynamic gives 9", {kelContentImage, kDynamic, kPlace, u"s.svg"}, 9, "", "", "", {}},
        {"video dynamic gives 9", {kelContentVideo, kDynamic, kPlace, u"v.mp4", u"Y"}, 9, "", "", "", {}},
        {"audio dynamic gives 9", {kelContentAudio, kDynamic, kPlace, u"a.ogg"}, 9, "", "", "", {}},
        {"an image yield goes in unexpanded", {kelContentImage, kStatic, kPlace, u"s.svg", u"<p>!!x!!</p>",
                                               {{u"alt", u"a"}}},
         0, "", "<p>!!x!!</p>", "", {}},
        {"an unknown mode has no URL", {kelContentImage, 7, kHead, u"s.svg"}, 0, "<img src=\"\"></img>\r\n", "", "",
         {}},
    });
}

// The mode is checked before the yield, so a static text with a yield still gives 12. In dynamic
// mode the yield takes the place of the file's text, and "hello" is then neither written nor
// expanded.
TEST(ContentRenderingTest, Text) {
    RunRenderCases({
        {"dynamic: the expanded text", {kelContentText, kDynamic, kPlace, u"a.txt"}, 0, "", "<hello>", "",
         {"hello"}},
        {"dynamic with a yield: the yield expanded", {kelContentText, kDynamic, kPlace, u"a.txt", u"Y"}, 0, "", "<Y>",
         "", {"Y"}},
        {"static gives 12 even with a yield", {kelContentText, kStatic, kPlace, u"a.txt", u"Y"}, 12, "", "", "", {}},
        {"share gives 12", {kelContentText, kShare, kFoot, u"a.txt"}, 12, "", "", "", {}},
        {"a missing dynamic file: nothing, not expanded", {kelContentText, kDynamic, kFoot, u"no.txt"}, 0, "", "", "",
         {}},
    });
}

// Binary content has no tag of its own, so without a yield there is nothing to place: harmless at
// position none, an error at any other position, known or not. The last case has position none and
// still gives 9, so the mode check comes first.
TEST(ContentRenderingTest, Binary) {
    RunRenderCases({
        {"position none without yield: nothing, and 0", {kelContentBinary, kStatic, kNone, u"b.bin"}, 0, "", "", "",
         {}},
        {"position head without yield gives 10", {kelContentBinary, kStatic, kHead, u"b.bin"}, 10, "", "", "", {}},
        {"an unknown position without yield gives 10", {kelContentBinary, kShare, 9, u"b.bin"}, 10, "", "", "", {}},
        {"a yield goes in unexpanded", {kelContentBinary, kShare, kFoot, u"b.bin", u"<a>!!1!!</a>"}, 0, "", "",
         "<a>!!1!!</a>", {}},
        {"dynamic gives 9 before anything else", {kelContentBinary, kDynamic, kNone, u"b.bin"}, 9, "", "", "", {}},
    });
}

// An unusable position discards the result only after rendering, so the passes still run and
// whatever they do still happens. An unknown type is skipped earlier: even its yield is not
// expanded, and the code stays 0.
TEST(ContentRenderingTest, PositionsAndUnknownTypes) {
    RunRenderCases({
        {"position none renders (its texts are expanded) and drops",
         {kelContentCss, kDynamic, kNone, u"a.css", u"", {{u"media", u"m"}}}, 0, "", "", "", {"m", "b{}"}},
        {"an unknown position drops too", {kelContentText, kDynamic, 4, u"a.txt"}, 0, "", "", "", {"hello"}},
        {"a negative position drops", {kelContentText, kDynamic, -1, u"a.txt", u"Y"}, 0, "", "", "", {"Y"}},
        {"an unknown type is passed over", {9, kDynamic, kHead, u"a.txt", u"Y"}, 0, "", "", "", {}},
        {"a negative type is passed over", {-1, kStatic, kHead, u"a.txt"}, 0, "", "", "", {}},
    });
}

TEST(ContentRenderingTest, PassesRunForTheInterviewPositionAndElementAtDepthZero) {
    RecordingPasses passes;
    CKelControl package;
    AddTexts(package);
    // These two contents make three expansions: the media attribute, the stylesheet body, and the
    // yield that replaces a.txt.
    AddOutput(package, u"o", CString(),
              {{kelContentCss, kDynamic, kHead, u"a.css", u"", {{u"media", u"m"}}},
               {kelContentText, kDynamic, kPlace, u"a.txt", u"Y"}});
    CElement element;
    CMasqueSaisie interview(nullptr);
    TableConditions conditions({}, {7, 8, 9});
    GenerationRun run;
    ASSERT_EQ(run.Run(package, &element, u"o", conditions, 2, u"../Resources/Survey/", &interview), kelGenerated);
    // Fatal on purpose: with no recorded calls the loop below would check nothing and the test
    // would pass.
    ASSERT_EQ(passes.Calls().size(), 3u);
    for (const Expansion& call : passes.Calls()) {
        EXPECT_EQ(call.interview, &interview);
        EXPECT_EQ(call.startPosition, 2);
        EXPECT_EQ(call.element, &element);
        EXPECT_EQ(call.depth, 0);
    }
}

// With the passes set to null, generation still succeeds and inserts each text raw, marks
// included. This covers an attribute value, a script body and a yield.
TEST(ContentRenderingTest, WithoutPassesTextsStayAsWritten) {
    ScopedPasses none(nullptr);
    CKelControl package;
    AddTexts(package);
    AddOutput(package, u"o", CString(),
              {{kelContentJavascript, kDynamic, kHead, u"a.js", u"", {{u"id", u"!!1!!"}}},
               {kelContentText, kDynamic, kPlace, u"a.txt", u"!!Y!!"}});
    TableConditions conditions;
    GenerationRun run;
    ASSERT_EQ(run.Run(package, nullptr, u"o", conditions), kelGenerated);
    EXPECT_EQ(U8(run.head), "H:<script type=\"text/javascript\" id=\"!!1!!\">go();</script>\r\n");
    EXPECT_EQ(U8(run.placeholder), "P:!!Y!!");
}

// Checks the attribute string on its own: each entry is a space, the name, and the expanded value
// in quotes.
TEST(RenderAttributesTest, OrderExclusionAndNoEscaping) {
    RecordingPasses passes;
    struct Case {
        const char* what;
        std::vector<std::pair<CString, CString>> attributes;
        CString excluded;
        const char* expected;
    };
    // Plain character order would put C before a and b, so the first case proves the caseless
    // sort. An empty value is still expanded, giving x="<>". For Id=1 followed by ID=2, the first
    // spelling stays and the last value wins.
    const Case cases[] = {
        {"ascending without regard to case", {{u"b", u"2"}, {u"C", u"3"}, {u"a", u"1"}}, CString(),
         " a=\"<1>\" b=\"<2>\" C=\"<3>\""},
        {"the excluded name in any case", {{u"type", u"t"}, {u"id", u"i"}}, u"TYPE", " id=\"<i>\""},
        {"the empty excluded name skips only an empty name", {{u"", u"e"}, {u"x", u""}}, CString(), " x=\"<>\""},
        {"an excluded name that no attribute has", {{u"x", u"1"}}, u"y", " x=\"<1>\""},
        {"names and values are not escaped", {{u"on\"x", u"a\"<b>&"}}, CString(), " on\"x=\"<a\"<b>&>\""},
        {"no attributes", {}, u"type", ""},
        {"a name given again in another case keeps the later value", {{u"Id", u"1"}, {u"ID", u"2"}}, CString(),
         " Id=\"<2>\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CKelControlContent content = MakeContent({kelContentImage, kStatic, kHead, u"f", u"", c.attributes});
        EXPECT_EQ(U8(KelGenerator::RenderAttributes(content, nullptr, 3, nullptr, c.excluded)), c.expected);
    }
}

// Calls the tag writer directly to reach combinations the content types do not give, such as a tag
// name of the caller's choosing. No recorder is set up here, so v and Y are expected without
// brackets.
TEST(RenderMediaTagTest, AppendsByPositionAndReportsItsCodes) {
    CKelControl package;
    package.m_name = u"Pkg";
    struct Case {
        const char* what;
        ContentSpec content;
        // When empty there is no element to write. The code is then 0 at position none, 10 at the
        // placeholder, and 0 again when a yield supplies the text, the same codes as for binary
        // content.
        CString tag;
        int result;
        const char* head;
        const char* placeholder;
        const char* foot;
    };
    const Case cases[] = {
        {"a tag of the caller's choosing", {kelContentImage, kStatic, kHead, u"f.x", u"", {{u"k", u"v"}}}, u"embed",
         0, "h<embed src=\"b/Pkg/f.x\" k=\"v\"></embed>\r\n", "p", "f"},
        {"an empty tag at position none", {kelContentImage, kShare, kNone, u"f.x"}, CString(), 0, "h", "p", "f"},
        {"an empty tag at the placeholder", {kelContentImage, kShare, kPlace, u"f.x"}, CString(), 10, "h", "p", "f"},
        {"an empty tag with a yield", {kelContentBinary, kShare, kPlace, u"f.x", u"Y"}, CString(), 0, "h", "pY", "f"},
        {"dynamic", {kelContentAudio, kDynamic, kFoot, u"f.x"}, u"audio", 9, "h", "p", "f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case and given one letter each, so "pY" proves an append and an
        // unchanged "h" proves that a refusal or a dropped result touched nothing.
        CString head = u"h", placeholder = u"p", foot = u"f";
        const CKelControlContent content = MakeContent(c.content);
        EXPECT_EQ(KelGenerator::RenderMediaTag(content, c.tag, package, u"b/", nullptr, -1, nullptr, head,
                                               placeholder, foot),
                  c.result);
        EXPECT_EQ(U8(head), c.head);
        EXPECT_EQ(U8(placeholder), c.placeholder);
        EXPECT_EQ(U8(foot), c.foot);
    }
}

} // namespace
