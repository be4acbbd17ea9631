/*
 * Exercises the run-time class macros on a small hierarchy: an abstract-like CShape declared as
 * dynamic only, and two siblings under it that can also be created. The tests compare class
 * records by address, walk the base links and create an object without naming its type.
 */
#include <gtest/gtest.h>

#include "framework/object.h"

namespace {

class CShape : public CObject {
    CONTORA_DECLARE_DYNAMIC(CShape)
};
class CCircle : public CShape {
    CONTORA_DECLARE_DYNCREATE(CCircle)
public:
    // A non-zero default, so the creation test can see that the constructor really ran.
    int m_radius = 7;
};
class CSquare : public CShape {
    CONTORA_DECLARE_DYNCREATE(CSquare)
};

CONTORA_IMPLEMENT_DYNAMIC(CShape, CObject)
CONTORA_IMPLEMENT_DYNCREATE(CCircle, CShape)
CONTORA_IMPLEMENT_DYNCREATE(CSquare, CShape)

TEST(FwCoreRuntimeClassTest, NamesSizesAndBases) {
    CRuntimeClass* circle = CONTORA_RUNTIME_CLASS(CCircle);
    EXPECT_STREQ(circle->m_lpszClassName, "CCircle");
    EXPECT_EQ(circle->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
    EXPECT_EQ(circle->GetBaseClass(), CONTORA_RUNTIME_CLASS(CShape));
    EXPECT_EQ(CONTORA_RUNTIME_CLASS(CShape)->GetBaseClass(), CONTORA_RUNTIME_CLASS(CObject));
    // CObject ends the chain, and this null is what stops the walk in IsDerivedFrom.
    EXPECT_EQ(CONTORA_RUNTIME_CLASS(CObject)->GetBaseClass(), nullptr);
}

TEST(FwCoreRuntimeClassTest, IsKindOfFollowsTheDerivationOnly) {
    CCircle circle;
    // Through a base reference, so the answers must come from the virtual GetRuntimeClass and not
    // from the static type.
    const CObject& object = circle;
    EXPECT_EQ(object.GetRuntimeClass(), CONTORA_RUNTIME_CLASS(CCircle));
    EXPECT_TRUE(object.IsKindOf(CONTORA_RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(object.IsKindOf(CONTORA_RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(object.IsKindOf(CONTORA_RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(object.IsKindOf(CONTORA_RUNTIME_CLASS(CSquare)));
    EXPECT_FALSE(CONTORA_RUNTIME_CLASS(CShape)->IsDerivedFrom(CONTORA_RUNTIME_CLASS(CCircle)));
}

TEST(FwCoreRuntimeClassTest, CreatesDynamicallyCreatableClassesOnly) {
    EXPECT_TRUE(CONTORA_RUNTIME_CLASS(CCircle)->IsCreatable());
    EXPECT_FALSE(CONTORA_RUNTIME_CLASS(CShape)->IsCreatable());
    EXPECT_EQ(CONTORA_RUNTIME_CLASS(CShape)->CreateObject(), nullptr);

    CObject* made = CONTORA_RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), CONTORA_RUNTIME_CLASS(CCircle));
    EXPECT_EQ(static_cast<CCircle*>(made)->m_radius, 7);
    // The caller owns what CreateObject returns.
    delete made;
}

}  // namespace
