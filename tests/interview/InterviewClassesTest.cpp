// The interview's stored classes: registered by name with their schema, and
// created by a stream without a survey.
#include "interview/InterviewClasses.h"

#include <gtest/gtest.h>

#include <memory>

#include "interview/CMasqueSaisie.h"
#include "platform/CRuntimeClass.h"
#include "survey/CModalite.h"

namespace {

TEST(InterviewClasses, AreRegisteredWithTheModelsOnes) {
    RegisterInterviewClasses();
    RegisterInterviewClasses(); // a second call changes nothing
    const CRuntimeClass* cls = CRuntimeClass::FromName(u"CMasqueSaisie");
    ASSERT_EQ(cls, RuntimeClassOf<CMasqueSaisie>());
    EXPECT_EQ(cls->m_schema, 1u);
    EXPECT_TRUE(cls->IsDerivedFrom(RuntimeClassOf<CObjet>()));
    // Response objects of scripts are stored as response options.
    EXPECT_EQ(CRuntimeClass::FromName(u"CModalite"), RuntimeClassOf<CModalite>());
    ASSERT_EQ(InterviewClassRecords().size(), 1u);
    EXPECT_EQ(InterviewClassRecords()[0], cls);
}

TEST(InterviewClasses, TheFactoryMakesAnInterviewWithoutSurvey) {
    RegisterInterviewClasses();
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject(u"CMasqueSaisie"));
    auto* saisie = dynamic_cast<CMasqueSaisie*>(made.get());
    ASSERT_NE(saisie, nullptr);
    EXPECT_EQ(saisie->m_pQuestionnaire, nullptr);
    EXPECT_EQ(saisie->m_field24, 100000);
    EXPECT_EQ(saisie->GetRuntimeClass(), RuntimeClassOf<CMasqueSaisie>());
}

} // namespace
