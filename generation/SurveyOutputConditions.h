// SurveyOutputConditions: output conditions tested over a running interview.
// A condition is in the stored form (questions named by ID) and one value,
// compiled for the question of the start position and run at the interview's
// first record.
#pragma once

#include "generation/KelOutputConditions.h"

class CMasqueSaisie;

class SurveyOutputConditions : public KelOutputConditions {
public:
    // The interview (not owned) may be null: no response tree, no survey.
    explicit SurveyOutputConditions(CMasqueSaisie* interview) : m_interview(interview) {}

    int QuestionAt(int startPosition) override;
    // A run failure is reported to the interview's host (WM_SCRIPT_RUN_FAILED
    // with the run error and the condition); a compile failure is not.
    Outcome Test(const CString& condition, int questionId) override;

private:
    CMasqueSaisie* m_interview;
};
