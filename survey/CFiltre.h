// CFiltre: a routing of a question: a condition on the answers and an action
// with its targets; its XML reader, its preparation and its archive record.
#pragma once

#include <cstdint>

#include "language/CompiledCode.h"
#include "language/LanguageTypes.h"
#include "platform/CDWordArray.h"
#include "platform/CString.h"
#include "survey/CObjet.h"
#include "survey/TranslationMap.h"

class CMarkup;
class CQuestion;
class CQuestionnaire;

class CFiltre : public CObjet {
    KET_DECLARE_CREATABLE(CFiltre)
public:
    // Rewrites a script typed with question shortcuts into its stored form
    // (question IDs) for the routing's question. The survey script layer
    // installs it; without it scripts stay as read.
    using ScriptConverter = CString (*)(CQuestionnaire& questionnaire, const CString& script, int32_t questionID);
    static void SetScriptConverter(ScriptConverter converter);
    static ScriptConverter GetScriptConverter();
    // The installed conversion, or the script unchanged.
    static CString ConvertScriptText(CQuestionnaire& questionnaire, const CString& script, int32_t questionID);

    // Compiled code that the script layer keeps per script of the routing.
    struct ScriptCache {
        bool compiled = false;
        CompiledCode code;
    };

    CFiltre() = default;
    CFiltre(const CFiltre&) = delete;
    CFiltre& operator=(const CFiltre&) = delete;
    ~CFiltre() override;

    // The main element is the Question: every Routing of its Routings child
    // becomes a routing appended to the questionnaire's routings.
    static void LoadRoutingsFromXml(CMarkup& xml, const CQuestion& question, CQuestionnaire& questionnaire);
    // The main element is the Routing: its Condition child, fitted to the question.
    static void LoadConditionFromXml(CFiltre& routing, CMarkup& xml, const CQuestion& question);
    // Once the survey is read: scripts converted, response lists built.
    static void PrepareAll(CQuestionnaire& questionnaire);
    // Empties the caches; ResponseList, Value1, Value2 and TargetCodes from the texts.
    void BuildResponseLists(const CQuestionnaire& questionnaire);

    // The two texts the archive keeps for the type's targets, and back.
    void GetTargetTexts(CString* first, CString* second) const;
    void SetTargetTexts(const CString& first, const CString& second);

    // Frees the compiled code of the three caches.
    void ClearScriptCaches();

    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    int32_t ID = -1;
    int16_t RoutingType = -1;
    int32_t QuestionID = -1;
    int32_t TargetQuestion = -1;
    int16_t ConditionType = -1; // stored form; -1 a condition that never holds
    CString ConditionScript;
    bool Blocking = false;
    CString Responses; // IDs "1;2;3", or the bounds "low@high"
    bool IsFixedList = true;
    CString FixedListText;
    CString TargetText1;
    CString TargetText2;
    bool Before = false;
    bool During = false;
    bool After = true;
    bool ExtraFlag = false; // from 408
    bool WhenSkipped = false;
    int32_t LanguageID = 0;
    int32_t Charset = -1;
    CDWordArray Versions;
    int32_t VersionID = -1;
    CString ExtraText; // from 501
    int32_t Position = 0; // 1-based among its question's routings
    bool ExtraFlag2 = false;
    CQuestionnaire* Owner = nullptr;
    TranslationMap Message;
    int16_t TraceFlag = 0;
    // Built by BuildResponseLists, never archived.
    CDWordArray ResponseList;
    double Value1 = NR;
    double Value2 = NR;
    CDWordArray TargetCodes;
    ScriptCache Caches[3]; // the condition, TargetText1 as a script, unused

private:
    void ReadTypeAttributes(CMarkup& xml);
    void ReadTypeChildren(CMarkup& xml, LCID defaultLcid);
};
