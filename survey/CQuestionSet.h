// CQuestionSet: the small question-lookup interface through which the script
// layer and the control find questions by shortcut or ID.
#pragma once

#include "platform/CString.h"

class CQuestion;

// The kind of value a question holds in scripts.
enum VariableKind : int { VariableNumber = 0, VariableText = 1, VariableDate = 2 };

class CQuestionSet {
public:
    virtual ~CQuestionSet();

    // Exact, case-sensitive; the first match. On failure index is the number
    // of questions.
    virtual bool FindQuestionByShortcut(const CString& shortcut, int* index) const = 0;
    // On failure index is untouched.
    virtual bool FindQuestionIndexByID(int id, int* index) const = 0;
    // Kind and dimensions of the question's value; with loops, each enclosing
    // loop adds a dimension.
    virtual void GetVariableInfo(int index, bool withLoops, VariableKind* kind, int* dimensions) const = 0;
    // Raises CInvalidArgException for an index outside the list.
    virtual CQuestion* GetQuestionAt(int index) const = 0;

protected:
    CQuestionSet() = default;
    CQuestionSet(const CQuestionSet&) = default;
    CQuestionSet& operator=(const CQuestionSet&) = default;
};
