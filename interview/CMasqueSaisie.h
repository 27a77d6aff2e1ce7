// CMasqueSaisie: the state of one interview over a loaded survey: the response
// tree (one record per chapter, question and loop iteration, in the order the
// interview meets them), the interview number every random order rests on,
// identity, host window and the data an interview file carries.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CDWordArray.h"
#include "platform/CObArray.h"
#include "platform/COleDateTime.h"
#include "platform/CString.h"
#include "platform/CStringArray.h"
#include "platform/Types.h"
#include "platform/WindowMessages.h"
#include "survey/CGuid.h"
#include "survey/CKeyInSession.h"
#include "survey/CObjet.h"

class CEcran;
class CElement;
class CFiltre;
class CListe;
class CMasqueLanguageContext;
class CPropertyList;
class CQuestion;
class CQuestionnaire;
class CReponse;
class CWnd;
class TextInsertionHook;
enum class InsertedValue : int;

// The numbered fields of an interview, in declaration order; the interview
// record names its items by these numbers. Numbers without a known meaning
// keep a name after their number.
enum class SaisieField : int {
    Questionnaire = 1,
    ScreenGroup = 2,
    Seed = 3,
    Started = 4,
    Field5 = 5,
    Field6 = 6,
    LanguageFamily = 7,
    Lcid = 8,
    IpAddress = 9,
    StartTime = 10,
    EndTime = 11,
    Field12 = 12,
    Field13 = 13,
    Field14 = 14,
    CallId = 15,
    Field16 = 16,
    Field17 = 17,
    Field18 = 18,
    Field19 = 19,
    Responses = 20,
    Field21 = 21,
    DataFolder = 22,
    SemiOpens = 23,
    Field24 = 24,
    CallInfo = 25,
    AgentName = 26,
    Field27 = 27,
    Quotas = 28,
    QuotasToDo = 29,
    Field30 = 30,
    Field31 = 31,
    LastResult = 32,
    LastSubResult = 33,
    Password = 34,
    ProgramsEnabled = 35,
    Field36 = 36,
    Field37 = 37,
    Field38 = 38,
    VersionId = 39,
    Field40 = 40,
    Mode = 41,
    ResolutionX = 42,
    ResolutionY = 43,
    InterviewText1 = 44,
    Field45 = 45,
    RoutingTargetTexts = 46,
    RoutingTargetResponses = 47,
    KeyInSession = 48,
    ErrorText = 49,
    Host = 50,
    ResourcePath = 51,
    Field52 = 52,
    Field53 = 53,
    Guid = 54,
    CallCount = 55,
    InterviewSetting = 56,
    Field57 = 57,
    BrowserIdentity = 58,
    BrowserResolution = 59,
    BrowserCapabilities = 60,
};

class CMasqueSaisie : public CObjet {
    KET_DECLARE_CREATABLE(CMasqueSaisie)
public:
    // Directions of FindResponse.
    enum : int16_t { SearchBackward = 0, SearchForward = 1, SearchFromFirst = 2 };
    // Rotation types of questions (RotationType), for RotateOrder and RotateModalities.
    enum : int16_t { RotationNone = 0, RotationRandom = 1, RotationCircular = 2, RotationReversal = 3, RotationSorted = 4 };
    // Loop kinds (QuestionType of a loop).
    enum : int16_t { LoopModality = 1, LoopLinkedIterations = 2, LoopType3 = 3, LoopCounter = 4 };
    // Record states: StateAnswered to StateLastAnswered hold an answer; later
    // iterations of loops of types 3 and 4 start in StateLaterIteration; a
    // record starts in StateNotAsked; StateNoAnswer is an answer refused.
    enum : int16_t {
        StateNotAsked = 0,
        StateNoAnswer = 1,
        StateAnswered = 2,
        StateLaterIteration = 3,
        StateLastAnswered = 6,
    };
    // Link types of a record (its question's LinkType): the options offered
    // follow those of the link target.
    enum : int16_t {
        LinkSameOptions = 1,       // as offered at the target
        LinkAnsweredOnly = 2,      // only those answered at the target
        LinkUnanswered = 3,        // all but those answered at the target
        LinkAnsweredSoFar = 4,     // those answered at the target and at the records linked to it since
        LinkPreviousIteration = 5, // an iteration linked to the iteration before it: all but its answers
    };
    // Option behaviours for rotation: 0 rotates, 1 stays at its position, any
    // other value stays right after the option before it.
    enum : int16_t { BehaviourRotates = 0, BehaviourFixed = 1 };

    // A response tree above this many records is not built.
    static constexpr int kMaxResponses = 1000000;
    // Nor one whose build would visit more questions than this (loops of many
    // iterations over questions that add no record).
    static constexpr int64_t kMaxBuildVisits = 10000000;

    // Resolves the survey's links, then takes the defaults; the survey (not
    // owned) may be null for an interview made by the class factory, which has
    // no question: it starts with an empty tree and its searches find nothing.
    explicit CMasqueSaisie(CQuestionnaire* questionnaire = nullptr);
    CMasqueSaisie(const CMasqueSaisie&) = delete;
    CMasqueSaisie& operator=(const CMasqueSaisie&) = delete;
    // Deletes the response records and semi-open answers; never the survey or the host.
    ~CMasqueSaisie() override;

    // Interview number and field 4 become 1, the start time the clock's local
    // time, the GUID a new one; then the tree is built afresh over the
    // questions of Level 1. False (tree empty) when the tree would pass its
    // bounds or there is no survey.
    bool StartInterview();
    // Appends the records of the questions (indexes into the survey's
    // questions) under the parent record (-1 at the top). False when the tree
    // would pass its bounds: the tree is then emptied, never left half built.
    // An index outside the questions raises CInvalidArgException.
    bool BuildResponses(const CDWordArray& questions, int parent, bool visible, bool rotate);

    // Reorders indexes by the rotation type, from the interview number and the
    // key (the alternative key when the key is -1). The same number, type and
    // key always give the same order. Types 1 and 3 reseed the C runtime generator.
    void RotateOrder(int16_t type, int key, int alternativeKey, CDWordArray& indexes) const;
    // Reorders a question's options (CModalite pointers, not owned) by its
    // rotation; positions receives, for each new place, the option's place
    // in the given order.
    void RotateModalities(const CQuestion* question, CObArray& modalities, CDWordArray& positions) const;
    // The order in which the record shows the options: for a loop of type 2
    // or 3 the options already answered under the same parent come first (in
    // answer order, their number in answeredFirst); otherwise RotateModalities
    // (answeredFirst is the number of options).
    void GetDisplayOrder(const CQuestion* question, int record, CObArray& modalities, CDWordArray& positions,
                         int* answeredFirst) const;

    // The first record, in the direction's order, whose question has the ID;
    // -1 when none. Backward runs from start (-1: the last record) to the
    // first, forward from start (-1: the first) to the end, from-first from
    // the first; any other direction gives -1. A start below -1 counts as 0; a
    // forward or from-first start equal to the record count gives -1 (nothing
    // left); any other start at or past the end raises CInvalidArgException.
    int FindResponse(int16_t direction, int start, int questionId) const;
    // The record of the question inside the loop iteration that holds the
    // context record (the whole tree when the question is in no loop or the
    // context is -1); -1 when none. Strict: -1 unless the search was confined
    // to that iteration.
    int FindResponseInContext(const CQuestion* question, int context, bool strict) const;
    // The record of the question inside the iterations whose value codes are
    // given, one per loop; loops innermost first, as GetEnclosingLoops gives
    // them. -1 when an iteration is missing or the arrays differ in size.
    int FindResponseInIterations(int questionIndex, const CDWordArray& codes, const CDWordArray& loops) const;
    // The loop-iteration records above the record (its parent and up),
    // innermost first; false when there is none. -1 gives false.
    bool GetLoopIterations(int record, CDWordArray& iterations) const;
    // The same from the record itself and up.
    bool CollectLoopIterations(int record, CDWordArray& iterations) const;
    // The record's question; null when the record or its question index lies
    // outside the arrays.
    CQuestion* GetQuestionOfResponse(int record) const;
    // The integer codes answered by the records of the same question under the
    // same parent, in tree order (answered, not referring to another record).
    // A record without question has none.
    void GetAnsweredCodes(int record, CDWordArray& codes) const;

    // --- Response availability -------------------------------------------------
    // The options (IDs, as CQuestion::GetModalityIDs gives them) that the
    // record's question hides at this point: the link to an earlier record,
    // the response filters, then the interview's version. hidden holds one
    // flag per option (set: hidden); only the first count are read or set.
    // Links are followed to earlier records only, without recursion, in time
    // linear in the records they pass.
    // A record outside the tree raises CInvalidArgException.
    void GetLinkedAvailability(int record, const CDWordArray& ids, std::vector<BYTE>& hidden, int count);
    // Hides the options that the survey's type-4 routings to the record's
    // question hide. A nested request for a record whose filters are being
    // applied, or deeper than kMaxNestedFilters, applies none; nor does any
    // past kMaxFilterTests routing tests.
    void ApplyResponseFilters(int record, const CDWordArray& ids, std::vector<BYTE>& hidden, int count);
    // The option IDs a type-4 routing hides, its condition holding at its own
    // record: its fixed list, or the options at the 1-based positions its
    // script gives (nothing when the script fails).
    void GetFilterCodes(CFiltre& routing, const CDWordArray& ids, int record, CMasqueLanguageContext* context,
                        CListe& codes);
    // Whether the code is one of the question's option IDs; position gets its
    // 0-based place (-1 when not).
    bool IsCodeOfQuestion(const CQuestion* question, int code, int* position) const;
    // The codes answered at the record: for a loop's record GetAnsweredCodes,
    // else its value text's integers. A record outside the tree raises
    // CInvalidArgException.
    void GetCodesAnsweredAt(int record, CDWordArray& codes) const;
    // How deep the response filters of requests made by scripts may nest.
    static constexpr int kMaxNestedFilters = 50;
    // How many routing tests one request may make, those of the requests its
    // scripts make included; past it no further filter applies (requests
    // that branch at every level would otherwise grow exponentially).
    static constexpr int kMaxFilterTests = 10000;

    // The tree as the rest of the system walks it. Each raises
    // CInvalidArgException for a record outside the tree where noted.
    int GetResponseCount() const { return m_responses.GetSize(); }
    CReponse* GetResponseAt(int record) const; // raises
    // The record's parent, or -1 at the top, outside the tree, or when the
    // parent is not before the record (a damaged tree read from a file).
    int GetParentOf(int record) const;
    // The record and its descendants: first is the record, last the last
    // descendant, clamped to the tree; false (both -1) for a record outside it.
    bool GetSubtree(int record, int* first, int* last) const;
    static bool HoldsAnswer(int16_t state) { return state >= StateAnswered && state <= StateLastAnswered; }
    // Deletes every record.
    void ClearResponses();

    // The number the interview key of m_password encodes, -1 when the key is
    // refused (the decoder refuses every key).
    int32_t GetInterviewId() const;

    // Host notifications: each does nothing while the interview has no host
    // window.
    bool HasHostWindow() const;
    // Sends a message to the host window; false when none received it.
    bool SendToHost(UINT message, WPARAM wParam, LPARAM lParam) const;
    // WM_SCRIPT_ERROR with a new record the host then owns; nothing is
    // allocated without a host.
    void ReportScriptError(const CString& script, int32_t code, int32_t start, int32_t length) const;
    // WM_UNKNOWN_QUESTION with the shortcut and the function's text argument.
    void NotifyUnknownQuestion(const CString& shortcut, const CString& argument) const;
    // WM_SCRIPT_RUN_FAILED with the run-time error code and the script.
    void NotifyEvaluationFailed(int code, const CString& script) const;
    // WM_INFINITE_LOOP with the text; WM_UNKNOWN_MARKER with the marker's name.
    void NotifyInfiniteLoop(const CString& text) const;
    void NotifyUnknownMarker(const CString& name) const;

    // --- Text passes ------------------------------------------------------------
    // Each works on the text in place at a record (position, -1 for none) and a
    // nesting depth (0 for a package's own text); above kMaxTextDepth a pass
    // sends WM_INFINITE_LOOP and leaves the text as it is. Script errors never
    // stop a pass: the host hears of them. A position outside the tree raises
    // CInvalidArgException where a pass reads a record.
    static constexpr int kMaxTextDepth = 50;
    // Pass entries one outermost expansion may make (values that expand into
    // many values, such as two captions that each list their own question);
    // past it every later pass of the expansion leaves its text as it is, after
    // one WM_INFINITE_LOOP.
    static constexpr int64_t kMaxTextPassEntries = 10000;
    // Templates, then inline expressions, then answer markers (the item number
    // is the value of ITEMNO; no property list).
    void ProcessText(CString& text, int position, int itemNumber, CElement* element, int depth);
    // Everything from the first "{%" to the last "%}" becomes the output of one
    // script; literal stretches between blocks are written back in place.
    void RunTemplate(CString& text, int position, CElement* element, int depth);
    // Each "!!expression!!" becomes the text of its value; "!!!!" stays.
    void EvaluateInlineExpressions(CString& text, int position, CElement* element, int depth);
    // Each "??name??" becomes an answer text, an interview value, an XML list
    // or the value of the name in the property list (may be null).
    void ReplaceMarkers(CString& text, int position, int itemNumber, const CPropertyList* properties, int depth);

    // The answer of the record as text: captions of the chosen options, the
    // counter's option, or the value text of an open, numeric or date question.
    CString GetResponseText(int record) const;
    // The question's archived semi-open options of type 2, then the
    // interview's semi-open answers of it, each as a "response" element.
    CString GetResponsesXml(CQuestion* question) const;
    // The record's shown options in display order, as "image" elements (the
    // resource path of each option's image) or "label" elements (captions),
    // and the direct sub-questions' shortcuts; line ends removed.
    CString GetImagesXml(int record);
    CString GetLabelsXml(int record);
    CString GetSubQuestionsXml(int record) const;
    // Empties out (deleting its objects), then appends copies of the
    // interview's semi-open answers of the question, owned by it.
    void GetSemiOpenAnswers(CQuestion* question, CObArray& out) const;
    // Display texts of numeric, date and time answers; empty for a record in
    // state 1 or 6.
    CString GetNumericText(int record) const;
    CString GetDateText(int record) const;
    CString GetTimeText(int record) const;

    // --- Programs, routing targets and the resource path ------------------------
    // For hosts that drive the interview screen by screen; in slot order after
    // the interview-file operations. Each text below is expanded by the three
    // passes at a record, with no element, depth 0 and item number -1. A
    // routing index outside the survey's routings raises CInvalidArgException.

    // The resource path from the options of the survey, then of the screen's
    // group, then of the screen, each taken when its ResPath group is its own
    // (use-default flag clear). With a host window: the options' test path,
    // offered to the host by WM_RESOURCE_PATH, as the host leaves it; without:
    // their live path. A screen in no group (-1), or none, uses the survey's
    // and the screen's options; a group index outside the survey's groups raises.
    virtual void UpdateResourcePath(CEcran* screen);
    // Starts the routing's program (TargetText1) with its parameters
    // (TargetText2), both expanded at the position, unless the low byte of
    // field 35 is 0. Values the passes insert are data: in the parameters each
    // lies inside one argument of the Windows split; a program text that took
    // one is not run. The working folder is the program text up to its last
    // '\' or '/' when that is an existing folder. Nothing waits for the
    // program; one that cannot start is not reported.
    virtual void ExecuteProgram(int position, int routingIndex);
    // Kept in their places among the operations for derived interviews; they
    // do nothing.
    virtual void ReservedRoutingOperation(int position, int routingIndex);
    virtual void ReservedPositionOperation(int position);
    // Appends the routing's TargetText1, expanded at its target record, with
    // that record: the first record of the TargetQuestion after the position,
    // or the end of the tree (the record count) without one. False when there
    // is no such record or the expanded text is already listed (exact compare).
    virtual bool AddRoutingTarget(int position, int routingIndex);
    // Removes the first pair whose text is the text expanded at the position;
    // when none has it, or the text is empty, the last pair (if any). True.
    virtual bool RemoveRoutingTarget(int position, const CString& text);

    // Sees each value the passes insert into the text they were given (not
    // owned; null: values go in as they are).
    TextInsertionHook* m_pInsertionHook = nullptr;
    // The step limit and memory budget of each script the passes run (those
    // of CTazmoLanguage; a host that previews untrusted packages bounds them).
    int64_t m_textStepLimit = 0;
    int64_t m_textMemoryLimit = int64_t{1} << 30;

    // Interview files: the interview record in the survey's archive format,
    // named under m_dataFolder. Each operation gives false on failure, with
    // the message (never empty, at most kMaxErrorMessage characters) in
    // m_errorText; a failed load leaves the interview as it was.
    static constexpr UINT kMaxErrorMessage = 255;
    // The record in the archive's direction. Loading reads into fresh
    // containers and takes them only once the record is whole and its tree
    // holds together; a refusal raises a CException kind.
    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;
    // "Intvw<|number|>" (number 0: the interview number), "_ToBRV" and ".dat" when asked.
    virtual void GetInterviewFileName(CString& name, bool withExtension, int number, bool forBrv) const;
    // Writes the file of that number, without suffix or extension.
    virtual bool SaveInterview(int number);
    // Writes the record at the file's position.
    virtual bool SaveToFile(class CFile& file);
    // Reads "PIntvw-<first>-<second>-<third>" (".dat" when asked).
    virtual bool LoadPartialInterview(int first, int second, int third, bool withExtension);
    // Reads "Intvw<|number|>" (".dat" when asked).
    virtual bool LoadInterview(int number, bool withExtension);
    virtual bool LoadFromFileName(const CString& name);
    // Reads the record from the rest of the file.
    virtual bool LoadFromFile(class CFile& file);

    // The fields, in their numbered order (SaisieField).
    CQuestionnaire* m_pQuestionnaire = nullptr; // 1, not owned
    int32_t m_screenGroup = 0;                  // 2, index of a screen group
    int32_t m_nSeed = 0;                        // 3, the interview number; 1 once started
    int32_t m_started = 0;                      // 4, 1 once started
    int32_t m_field5 = 0;
    int32_t m_field6 = -1;
    int16_t m_languageFamily = 0; // 7, of m_lcid
    LCID m_lcid = 0;              // 8, the survey's default language
    CString m_ipAddress;
    COleDateTime m_startTime; // 10, zero date until started
    COleDateTime m_endTime;
    bool m_field12 = false;
    int32_t m_field13 = -1;
    int32_t m_field14 = -1;
    int32_t m_callId = 0; // 15
    CString m_field16;
    CString m_field17;
    double m_field18 = 0.0;
    double m_field19 = 0.0;
    CObArray m_responses; // 20, owned CReponse, in pre-order
    int16_t m_field21 = 1;
    CString m_dataFolder; // 22, folder of interview files
    CObArray m_semiOpens; // 23, owned CSemiOpen
    int32_t m_field24 = 100000;
    CString m_callInfo; // 25
    CString m_agentName;
    CString m_field27;
    CString m_quotas;     // 28
    CString m_quotasToDo; // 29
    int32_t m_field30 = -1;
    int32_t m_field31 = -1;
    int16_t m_lastResult = 0;    // 32
    int16_t m_lastSubResult = 0; // 33
    CString m_password;          // 34, the interview key; never logged
    int16_t m_programsEnabled = 1; // 35, low byte 0: programs are not run
    int32_t m_field36 = -1;
    int32_t m_field37 = 0;
    int32_t m_field38 = -1;
    int32_t m_versionId = -1; // 39, the survey version of the interview
    int32_t m_field40 = 0;
    int32_t m_mode = 0; // 41
    int32_t m_resolutionX = 0;
    int32_t m_resolutionY = 0;
    CString m_interviewText1; // 44, the interview text of id 1
    CString m_field45;
    CStringArray m_routingTargetTexts;          // 46
    std::vector<int> m_routingTargetResponses;  // 47, paired with the texts
    CKeyInSession m_keyInSession;               // 48
    CString m_errorText;                        // 49, of the last failed file operation
    CWnd* m_pHost = nullptr;                    // 50, not owned
    CString m_resourcePath;                     // 51
    bool m_field52 = true;
    int32_t m_field53 = 0;
    CGuid m_guid;               // 54, nil until started
    int32_t m_callCount = 0;    // 55
    int32_t m_interviewSetting = 0; // 56, the survey's InterviewSetting
    bool m_field57 = false;
    CString m_browserIdentity; // 58
    CString m_browserResolution;
    CString m_browserCapabilities;

private:
    // Not a numbered field: the records whose response filters are being
    // applied, innermost last.
    std::vector<int> m_filteringRecords;
    // Routing tests made since the outermost of them began.
    int m_filterTests = 0;
    // The state of the expansion going on: the passes entered since the
    // outermost call, the nesting of value expansions (the hook sees only the
    // outermost values), and whether it passed its budget.
    struct TextPassState {
        int calls = 0;
        int valueNesting = 0;
        int64_t entries = 0;
        bool stopped = false;
    };
    class TextPassScope;
    class ValueScope;
    // False, after WM_INFINITE_LOOP, when the pass must leave its text as it is.
    bool EnterTextPass(const CString& text, int depth);
    // The hook's text for a value inserted into the caller's text.
    CString Inserted(InsertedValue kind, const CString& value);
    // The value of a marker, expanded where the marker's kind asks for it.
    CString MarkerValue(const CString& name, int position, int itemNumber, const CPropertyList* properties,
                        int depth);
    CString ImagesOrLabelsXml(int record, bool images);

    TextPassState m_textPasses;
    // While AddRoutingTarget expands at the end of the tree: the XML-list
    // markers take a position at or past the record count as no position.
    bool m_markersAtEndOfTree = false;
    class EndOfTreeScope;
    // The routing at the index; raises outside the routings.
    CFiltre& RoutingAt(int routingIndex) const;

    // The record's question when both indexes are valid, else null.
    const CQuestion* QuestionOfRecord(const CReponse& record) const;
    // Throws for a record outside the tree.
    const CReponse& RecordAt(int record) const;
    bool CollectFrom(int record, CDWordArray& iterations) const;
};
