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
    // RoutingType, named by what each kind carries besides its condition
    // (TargetText1 and TargetText2 are its first and second target texts).
    enum RoutingKind : int16_t {
        RoutingTarget0 = 0,        // a target question
        RoutingTarget1 = 1,        // a target question
        RoutingMessage = 2,        // shows its Message, blocking or not
        RoutingNumbers3 = 3,       // a target question, and two numbers as the target texts
        RoutingIgnore = 4,         // hides options of the target question: a fixed list or a script
        RoutingIfScripts5 = 5,     // a target question, and the scripts for true and for false
        RoutingDatabase = 6,       // a database and a query
        RoutingProgram = 7,        // opens a program with its parameters
        RoutingLanguage = 8,       // the target language, LanguageID
        RoutingCharset = 9,        // the character set, Charset
        RoutingEmail = 10,         // the information of an e-mail
        RoutingQuestionOrder = 11, // a target question and a script of the question order
        RoutingVersion = 12,       // the target version, VersionID
        RoutingTarget13 = 13,      // a target question
        RoutingPlain14 = 14,       // nothing
        RoutingTarget15 = 15,      // a target question
        RoutingConjoint = 16,      // the information of a conjoint
        RoutingTarget17 = 17,      // a target question
        RoutingIfScripts18 = 18,   // as RoutingIfScripts5
        RoutingRecording19 = 19,   // the information of a recording
        RoutingRecording20 = 20,   // the same
        RoutingPlain21 = 21,       // nothing
        RoutingNumbers22 = 22,     // as RoutingNumbers3
    };
    // ConditionType on a question with response options: the answer codes
    // tested against ResponseList; on any other question but a numeric one
    // only the script counts.
    enum ResponseCondition : int16_t {
        ResponseAnyOf = 0,  // some answer code is listed
        ResponseNoneOf = 1, // no answer code is listed
        ResponseAllOf = 2,  // every listed code is answered
        ResponseOnlyOf = 3, // every answer code is listed, and there is one
        ResponseSameAs = 4, // the answer codes are the listed codes
        ResponseScript = 5, // the condition script decides
    };
    // ConditionType on a numeric question or a counter loop: the answer v
    // tested against Value1 and Value2.
    enum NumericCondition : int16_t {
        NumericBelow = 0,   // v < Value1
        NumericAtMost = 1,  // v <= Value1
        NumericAbove = 2,   // v > Value1
        NumericAtLeast = 3, // v >= Value1
        NumericEqual = 4,   // v = Value1
        NumericOther = 5,   // v differs from Value1
        NumericWithin = 6,  // Value1 <= v <= Value2
        NumericOutside = 7, // v < Value1 or v > Value2
        NumericNoValue = 8, // v is NR
        NumericScript = 9,  // the condition script decides
    };
    // A ConditionType that fits no test: the routing never holds.
    enum : int16_t { ConditionNever = -1 };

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
    // The slots of Caches.
    enum CacheSlot : int {
        CacheCondition = 0,    // ConditionScript
        CacheTargetScript = 1, // TargetText1 as a script
        CacheUnused = 2,       // only emptied
        CacheCount = 3,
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
    ScriptCache Caches[CacheCount]; // by CacheSlot

private:
    void ReadTypeAttributes(CMarkup& xml);
    void ReadTypeChildren(CMarkup& xml, LCID defaultLcid);
    // The condition's attributes and script from inside the Condition child;
    // with none, every attribute is missing.
    void ReadCondition(const CMarkup* condition, const CQuestion& question);
};
