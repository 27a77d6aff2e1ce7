// CObjet: its class record, its empty record in an archive, and DeleteAll.
#include "survey/CObjet.h"

#include <gtest/gtest.h>

#include "tests/support/ArchiveTestTree.h"

namespace {

// Counts live objects through ArchTestCounted::s_live, which the tests here share, so each has to
// bring it back to zero. The null slot adds nothing to the count: three entries, two objects.
TEST(CObjet, DeleteAllSkipsNullsAndEmptiesTheArray) {
    CObArray list;
    list.Add(new ArchTestCounted);
    list.Add(nullptr);
    list.Add(new ArchTestCounted);
    ASSERT_EQ(ArchTestCounted::s_live, 2);
    CObjet::DeleteAll(list);
    EXPECT_EQ(ArchTestCounted::s_live, 0);
    EXPECT_EQ(list.GetSize(), 0);

    std::vector<ArchTestCounted*> vec{new ArchTestCounted, nullptr, new ArchTestCounted};
    size_t capacity = vec.capacity();
    CObjet::DeleteAll(vec);
    EXPECT_EQ(ArchTestCounted::s_live, 0);
    EXPECT_TRUE(vec.empty());
    // The vector is cleared but keeps its storage.
    EXPECT_EQ(vec.capacity(), capacity);
}

TEST(CObjet, ClassRecordAndCreation) {
    const CRuntimeClass* cls = RuntimeClassOf<CObjet>();
    EXPECT_EQ(std::u16string_view(cls->m_className), u"CObjet");
    EXPECT_EQ(cls->m_schema, 1u);
    EXPECT_EQ(cls->m_base, RuntimeClassOf<CObject>());
    std::unique_ptr<CObject> ob(CObjet::CreateObject());
    EXPECT_EQ(ob->GetRuntimeClass(), cls);
}

TEST(CObjet, LoadingAnArrayFreesWhatItHeld) {
    CObArray list;
    list.Add(new ArchTestCounted);
    // The length is given explicitly because a view built from the literal alone would end at its
    // first zero byte. These two bytes load as an array of no elements, so the object already held
    // must be freed.
    CArchiveVersion in(std::string_view("\0\0", 2));
    in.SerializeArray(list, nullptr);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(ArchTestCounted::s_live, 0);
}

} // namespace
