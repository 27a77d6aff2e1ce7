// The descriptor's child readers: version, showcontrol and their forward order.
#include "kel/ConfigXmlFields.h"

#include <gtest/gtest.h>

namespace {

// Runs the version and showcontrol readers over small descriptors and compares what they store.
// Both move the same parser forward, so version has to be read before showcontrol.
TEST(ConfigXmlFieldsTest, VersionAndShowControlChildren) {
    struct Case {
        const char16_t* doc;
        int version;
        bool show;
    } cases[] = {
        {u"<info><version>3</version><showcontrol>1</showcontrol></info>", 3, true},
        {u"<info><version> 12 </version><showcontrol>-2</showcontrol></info>", 12, true},
        {u"<info><version>1.2</version><showcontrol>0</showcontrol></info>", 0, false},
        {u"<info><version>x</version><showcontrol>true</showcontrol></info>", 0, false},
        {u"<info/>", 0, false},
        // Forward only: showcontrol before version is not seen.
        {u"<info><showcontrol>1</showcontrol><version>4</version></info>", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.doc).ToUtf8());
        CMarkup xml;
        ASSERT_TRUE(xml.SetDoc(c.doc));
        ASSERT_TRUE(xml.FindElem());
        // Both start values differ from the expected fallbacks 0 and false, so the row "<info/>"
        // shows that the readers write their result even when the child is absent.
        int version = -1;
        bool show = true;
        ReadVersionChild(xml, &version);
        ReadShowControlChild(xml, &show);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(show, c.show);
    }
}

} // namespace
