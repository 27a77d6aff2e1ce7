// KelOutputConditions: what choosing an output asks of the running interview:
// the question of the start position, and whether an output's condition holds.
#pragma once

#include "platform/CString.h"

class CToken;

class KelOutputConditions {
public:
    enum class Outcome { Holds, DoesNotHold, Failed };

    virtual ~KelOutputConditions();

    // The ID of the question of the response record at the position; -1 for
    // the position -1 or a record without question. Any other position outside
    // the response tree raises CInvalidArgException.
    virtual int QuestionAt(int startPosition) = 0;
    // Compiles the condition (stored form, for the question of that ID) and runs
    // it over the interview. Failed when it does not compile or does not run.
    virtual Outcome Test(const CString& condition, int questionId) = 0;

    // A condition's value chooses its output when it is one number that is not
    // equal to 0: NR, NotAsked and a NaN choose it, a text or an array does not.
    static bool ChoosesOutput(const CToken& result);
};
