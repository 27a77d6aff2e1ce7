// CMasqueModality: a response option as a script value, a copy of one option
// with its owner question and the state of the response at one point of the
// interview. It has no class record of its own: it answers as CModalite.
#pragma once

#include "platform/CString.h"
#include "survey/CModalite.h"

class CQuestion;

class CMasqueModality : public CModalite {
public:
    CMasqueModality() = default;
    // A copy of the option owned by the question (the copy of an option has no owner of its own).
    CMasqueModality(const CModalite& option, CQuestion* owner);
    // Every field, the owner question included.
    CMasqueModality(const CMasqueModality& other);
    CMasqueModality& operator=(const CMasqueModality&) = delete;
    ~CMasqueModality() override;

    bool m_isIgnored = false;
    int m_index = -1; // 1-based among the question's options
    int m_order = -1; // display position
    CString m_resourceUrl;
    bool m_isSelected = false;
    int m_rank = 0; // 1-based in the answer; 0 when not answered
    int m_responsePosition = 0;
};
