// Template filling: fills in order, taken as they stand, appended to what the text holds.
#include <gtest/gtest.h>

#include <string>

#include "generation/KelHtmlTemplates.h"
#include "tests/support/U8.h"

namespace {

using kel_html::AppendTemplate;

// Checks AppendTemplate against a table of patterns and fills, then checks the shape of the flash
// object template by counting its line ends and its marks. Each table case starts from a text that
// already holds "pre", which shows that filling appends and does not replace. The two tests share
// no state.
TEST(KelHtmlTemplatesTest, FillsInOrderAndAsTheyStand) {
    struct Case {
        const char* what;
        std::u16string_view pattern;
        std::initializer_list<std::u16string_view> fills;
        std::u16string expected;
    };
    const Case cases[] = {
        {"each fill in order", u"<%s src=\"%s\"%s></%s>", {u"img", u"u", u" a=\"b\"", u"img"},
         u"pre<img src=\"u\" a=\"b\"></img>"},
        {"a fill holding directives is not read", u"[%s|%s]", {u"%s%d%%", u"%n"}, u"pre[%s%d%%|%n]"},
        {"a fill holding a NUL keeps it and what follows", u"(%s)", {std::u16string_view(u"a\0b", 3)},
         std::u16string(u"pre(a\0b)", 8)},
        {"a mark past the last fill writes nothing", u"%s-%s-%s", {u"x"}, u"prex--"},
        {"a lone percent stays", u"100% %s", {u"y"}, u"pre100% y"},
        {"no mark", u"plain", {}, u"preplain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString out = u"pre";
        AppendTemplate(out, c.pattern, c.fills);
        // Compared as a counted string, so a NUL does not cut it short: "pre(a", the NUL and "b)"
        // make 8 units.
        EXPECT_EQ(out.str(), c.expected);
    }
}

TEST(KelHtmlTemplatesTest, TheFlashObjectHasThirteenLinesEachEndedByCrLf) {
    const std::u16string_view object = kel_html::kFlashObject;
    int lines = 0;
    // Each search resumes two units on, past the CR LF just found, so no line end is counted
    // twice.
    for (size_t at = 0; (at = object.find(u"\r\n", at)) != std::u16string_view::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 13);
    EXPECT_TRUE(object.ends_with(u"</object>\r\n"));
    // The first LF must directly follow the first CR, so no bare LF stands before it.
    EXPECT_EQ(object.find(u'\n'), object.find(u"\r\n") + 1);
    size_t marks = 0;
    for (size_t at = 0; (at = object.find(u"%s", at)) != std::u16string_view::npos; at += 2) ++marks;
    // Three marks take three fills; with fewer, the marks left over would write nothing, as the
    // table above shows.
    EXPECT_EQ(marks, 3u);
}

} // namespace
