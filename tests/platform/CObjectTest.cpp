// Run-time class information: derivation chains, the registry and creation by name.
#include "platform/CObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace {

class PlatTestShape : public CObject {
    KET_DECLARE_CREATABLE(PlatTestShape)
public:
    virtual int Corners() const { return 0; }
};

// A class record of its own, but not creatable and not registered.
class PlatTestPolygon : public PlatTestShape {
    KET_DECLARE_CLASS(PlatTestPolygon)
public:
    // The corner count is required, so there is no constructor that a factory without arguments
    // could call. PlatTestSquare supplies the 4 itself.
    explicit PlatTestPolygon(int corners) : m_corners(corners) {}
    int Corners() const override { return m_corners; }

private:
    int m_corners;
};

class PlatTestSquare : public PlatTestPolygon {
    KET_DECLARE_CREATABLE(PlatTestSquare)
public:
    PlatTestSquare() : PlatTestPolygon(4) {}
};

// Answers with its base's class record.
class PlatTestPlain : public PlatTestShape {};

// Its constructor throws before an object exists, which lets the tests see what the factory makes
// of std::bad_alloc.
class PlatTestNoMemory : public CObject {
    KET_DECLARE_CREATABLE(PlatTestNoMemory)
public:
    PlatTestNoMemory() { throw std::bad_alloc(); }
};

// The last argument becomes m_schema, as the 3 of PlatTestSquare shows. The creatable macros also
// put the name in the registry: the tests below find these classes without calling Register for
// them.
KET_IMPLEMENT_CREATABLE(PlatTestShape, CObject, 1)
KET_IMPLEMENT_CLASS(PlatTestPolygon, PlatTestShape)
KET_IMPLEMENT_CREATABLE(PlatTestSquare, PlatTestPolygon, 3)
KET_IMPLEMENT_CREATABLE(PlatTestNoMemory, CObject, 1)

TEST(CObject, IsKindOfFollowsTheChain) {
    const PlatTestSquare square;
    const PlatTestShape shape;
    const PlatTestPlain plain;
    const CRuntimeClass* object = RuntimeClassOf<CObject>();
    const CRuntimeClass* shapeClass = RuntimeClassOf<PlatTestShape>();
    const CRuntimeClass* polygonClass = RuntimeClassOf<PlatTestPolygon>();
    const CRuntimeClass* squareClass = RuntimeClassOf<PlatTestSquare>();
    // The rows cover a class itself, its ancestors and the wrong direction: a shape is no square.
    // The null row matters because the chain ends in a null m_base, which must not count as a
    // match.
    const struct {
        const CObject* obj;
        const CRuntimeClass* cls;
        bool kind;
    } cases[] = {
        {&square, squareClass, true},   {&square, polygonClass, true}, {&square, shapeClass, true},
        {&square, object, true},        {&shape, shapeClass, true},    {&shape, squareClass, false},
        {&shape, polygonClass, false},  {&plain, shapeClass, true},    {&plain, squareClass, false},
        {&square, nullptr, false},
    };
    int index = 0;
    for (const auto& c : cases) EXPECT_EQ(c.obj->IsKindOf(c.cls), c.kind) << "case " << index++;
    EXPECT_EQ(plain.GetRuntimeClass(), shapeClass);
    // With the check of CObject below, this fixes the links that IsKindOf climbs: square, polygon,
    // shape, CObject, then null.
    EXPECT_EQ(squareClass->m_base, polygonClass);
    EXPECT_EQ(object->m_base, nullptr);
}

TEST(CObject, ClassRecordsCarryNameSchemaAndFactory) {
    const CRuntimeClass* square = RuntimeClassOf<PlatTestSquare>();
    EXPECT_EQ(std::u16string_view(square->m_className), u"PlatTestSquare");
    EXPECT_EQ(square->m_schema, 3u);
    // A class declared without the creatable macro still has a record, but its schema is kNoSchema
    // and CreateObject gives null instead of failing harder.
    EXPECT_EQ(RuntimeClassOf<PlatTestPolygon>()->m_schema, CRuntimeClass::kNoSchema);
    EXPECT_EQ(RuntimeClassOf<PlatTestPolygon>()->CreateObject(), nullptr);
    EXPECT_EQ(RuntimeClassOf<CObject>()->CreateObject(), nullptr);
    // The caller owns what CreateObject returns, so the pointer goes straight into a unique_ptr.
    std::unique_ptr<CObject> made(square->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), square);
    // static_cast checks nothing at run time; it is right here because the object is a
    // PlatTestSquare. The 4 shows that the square's own constructor ran.
    EXPECT_EQ(static_cast<PlatTestShape*>(made.get())->Corners(), 4);
}

TEST(CObject, CreationByRegisteredName) {
    std::unique_ptr<CObject> square(CRuntimeClass::CreateObject(u"PlatTestSquare"));
    ASSERT_NE(square, nullptr);
    // PlatTestPolygon cannot be found by name, yet its record still serves as a link in the chain
    // of a square made by name.
    EXPECT_TRUE(square->IsKindOf(RuntimeClassOf<PlatTestPolygon>()));
    std::unique_ptr<CObject> shape(CRuntimeClass::CreateObject(u"PlatTestShape"));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetRuntimeClass(), RuntimeClassOf<PlatTestShape>());
    EXPECT_EQ(CRuntimeClass::FromName(u"PlatTestShape"), RuntimeClassOf<PlatTestShape>());
}

TEST(CObject, UnknownOrUnregisteredNamesGiveNull) {
    // Names must match exactly: other case, a trailing space or a missing last letter all fail.
    // PlatTestPolygon and CObject do have class records, but they are not in the registry.
    const char16_t* names[] = {u"PlatTestCircle", u"", u"PlatTestPolygon", u"CObject", u"plattestsquare",
                               u"PlatTestSquare ", u"PlatTestSquar"};
    for (const char16_t* name : names) {
        EXPECT_EQ(CRuntimeClass::FromName(name), nullptr);
        EXPECT_EQ(CRuntimeClass::CreateObject(name), nullptr);
    }
}

TEST(CObject, FailedConstructionGivesNull) {
    // The exception of the constructor must not leave CreateObject. It becomes null by both
    // routes, through the record and through the name.
    EXPECT_EQ(RuntimeClassOf<PlatTestNoMemory>()->CreateObject(), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject(u"PlatTestNoMemory"), nullptr);
}

TEST(CObject, FirstRegistrationOfANameStays) {
    // The record is static because the registry hands back the very address it was given, as the
    // last check shows; a local record would leave a dangling pointer behind.
    static const CRuntimeClass impostor{u"PlatTestSquare", 9, nullptr, nullptr};
    EXPECT_FALSE(CRuntimeClass::Register(&impostor));
    // The refused record must not have replaced the first one, so the name still leads to the real
    // class.
    EXPECT_EQ(CRuntimeClass::FromName(u"PlatTestSquare"), RuntimeClassOf<PlatTestSquare>());
    EXPECT_FALSE(CRuntimeClass::Register(nullptr));
    static const CRuntimeClass late{u"PlatTestLate", 1, nullptr, RuntimeClassOf<CObject>()};
    EXPECT_TRUE(CRuntimeClass::Register(&late));
    EXPECT_EQ(CRuntimeClass::FromName(u"PlatTestLate"), &late);
}

} // namespace
