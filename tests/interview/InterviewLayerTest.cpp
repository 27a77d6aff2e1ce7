// The interview layer links the layers below it.
#include <gtest/gtest.h>

#include "survey/CQuestionnaire.h"

TEST(InterviewLayer, LinksTheSurveyModel) {
    CQuestionnaire survey;
    EXPECT_TRUE(survey.Questions.empty());
}
