// CKELEngineCtrl: the control a host drives, the only entry into the engine.
// It owns the loaded survey, the loaded package and the KEL element that
// carries the host's variables; each Compile starts a fresh interview, has the
// package generate its output and turns what the engine reported on the way
// into a return code and a message.
//
// The members are those of the control's dispatch interface, with its names,
// parameters and result codes; texts are CString. The control is always the
// host of its interviews (it has its own window from construction), so every
// engine error of a Compile reaches its handlers. The first error recorded in
// a Compile wins.
#pragma once

#include <cstdint>
#include <map>

#include "platform/CString.h"
#include "platform/CWnd.h"

class CElement;
class CKelControl;
class CMasqueSaisie;
class CQuestionnaire;

class CKELEngineCtrl : public CWnd {
public:
    // Installs the interview layer (once per process) and opens the window.
    CKELEngineCtrl();
    CKELEngineCtrl(const CKELEngineCtrl&) = delete;
    CKELEngineCtrl& operator=(const CKELEngineCtrl&) = delete;
    // Deletes the survey, the package and the element, in that order.
    ~CKELEngineCtrl() override;

    // The About box: this platform shows no dialog, so it does nothing.
    void AboutBox();
    // 0 read; -1 not a well-formed document (nothing stays); -2 no Survey root
    // (nothing stays). Drops the survey and the element first; the variables,
    // browser texts and package stay.
    int16_t LoadSurveyXML(const CString& strXML);
    // The loader's KelLoadResult, unchanged. Drops the element and the
    // package, empties the variables, then loads a folder or a zip archive
    // into a new package that stays whatever the result (a zip loader's
    // "'%s' is missing" message goes into the error script).
    int16_t LoadKELFile(const CString& strFile);
    // Kept for every later Compile.
    void SetBrowser(const CString& strIdentity, const CString& strResolution, const CString& strCapabilities);
    // Inserts or replaces the variable (names with case); always 0. A variable
    // set after the first Compile since a load is seen only after the next load.
    int16_t SetVariable(const CString& strName, const CString& strValue);
    // -1 no survey, -2 no package (nothing written); a generation code 7, 8,
    // 9, 10 or 12 with "Error %d while running content" in errorMessage only;
    // else outputID (which brings the requested id in), head, placeholder and
    // foot are written, with 0, or with the first engine error recorded
    // (-3 to -6) and its message. A start position outside the response tree
    // raises CInvalidArgException out of Compile.
    int16_t Compile(CString& errorMessage, CString& outputID, CString& head, CString& placeholder, CString& foot);
    // The ActiveQuestion property: a question shortcut (case-sensitive).
    CString GetActiveQuestion() const { return m_activeQuestion; }
    void SetActiveQuestion(const CString& shortcut);
    // The last script error (code 0 when the last Compile had none, with the
    // start, length and script of an earlier one); resets nothing.
    void GetErrorInfo(int32_t* pErrorCode, int32_t* pErrorStart, int32_t* pErrorLength, CString* pErrorScript) const;

    // Set when ActiveQuestion is written.
    bool IsModified() const { return m_modified; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Notification handlers; each recording one does nothing once an error is recorded.
    LRESULT OnScriptError(WPARAM wParam, LPARAM lParam);
    LRESULT OnUnknownProperty(WPARAM wParam, LPARAM lParam);
    LRESULT OnUnknownContent(WPARAM wParam, LPARAM lParam);
    LRESULT OnInfiniteLoop(WPARAM wParam, LPARAM lParam);
    LRESULT OnIgnoredNotification(WPARAM wParam, LPARAM lParam);
    // Records the engine error, its message the pattern filled with the text,
    // when none is recorded yet.
    void RecordError(int code, const char16_t* pattern, const CString& text);
    // The package resource and the element with the variables as XML text.
    void BuildElement();
    // The position of the active question's first record: 0 without one,
    // -1 when its question has no record or the tree is empty.
    int StartPosition(const CMasqueSaisie& interview) const;

    CQuestionnaire* m_pQuestionnaire = nullptr; // owned
    CElement* m_pElement = nullptr;             // owned
    CKelControl* m_pPackage = nullptr;          // owned
    std::map<CString, CString> m_variables;     // names by code unit, with case
    CString m_browserIdentity;
    CString m_browserResolution;
    CString m_browserCapabilities;
    CString m_activeQuestion;
    int32_t m_errorCode = 0;   // a ScriptErrorCode
    int32_t m_errorStart = 0;  // 1-based, as the compiler reports it
    int32_t m_errorLength = 0;
    CString m_errorScript;     // the script of the last script error, or a zip load's message
    int32_t m_compileError = 0; // the EngineErrorCode recorded in the running Compile
    CString m_errorMessage;
    bool m_modified = false;
};
