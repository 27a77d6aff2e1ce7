// CExecutionFiltre: the test of one routing's condition against one response
// record of an interview: a response-set test on the answer codes, a numeric
// test on the answer, or the routing's script. It lives on its caller's stack
// and owns nothing.
#pragma once

#include "survey/CListe.h"

class CFiltre;
class CMasqueLanguageContext;
class CMasqueSaisie;
class CReponse;

// Answer codes of -3 and below count as one code -3, kept at the place of the
// last of them.
void CompactMarkers(CListe& codes);

class CExecutionFiltre {
public:
    // Special answer codes of a closed question's record.
    enum : int { CodeNotAnswered = -2, CodeNoCode = -1, CodeMarker = -3 };

    // The context (may be null) serves the script conditions.
    CExecutionFiltre(CFiltre* routing, CMasqueSaisie* saisie, CMasqueLanguageContext* context)
        : m_pFiltre(routing), m_pSaisie(saisie), m_pContext(context) {}
    CExecutionFiltre(const CExecutionFiltre&) = delete;
    CExecutionFiltre& operator=(const CExecutionFiltre&) = delete;
    virtual ~CExecutionFiltre() = default;

    // Whether the condition holds for the record. A record outside the tree
    // raises CInvalidArgException; a record without a question of the survey
    // gives false.
    bool Execute(int record);

    // The response-set test of the answer codes (ConditionType 0 to 5).
    bool EvaluateResponseCondition(const CListe& codes, int record);
    // The numeric test of the record's answer (ConditionType 0 to 9).
    bool EvaluateNumericCondition(const CReponse& response, int record);
    // The script: true when it gives a Number other than 0 (NR included).
    // A script that does not compile is false silently; a failed run is false
    // and tells the host (WM_SCRIPT_RUN_FAILED with an empty text).
    bool EvaluateScriptCondition(int record);

    // The answer codes of a closed question's record: -2 for states 0, 1 and
    // 3; the codes of the value text for states 2, 4, 5 and 6 (-1 when none);
    // nothing for other states.
    static void GetAnswerCodes(const CReponse& response, CListe& codes);

    CFiltre* m_pFiltre;
    CMasqueSaisie* m_pSaisie;
    CMasqueLanguageContext* m_pContext;
};
