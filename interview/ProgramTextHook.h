// ProgramTextHook: takes the values the text passes insert into a program's
// texts as data. Each value is kept aside and a mark stands in its place, so
// no later pass reads a value as a template, an expression or a marker; the
// parameter text is then split into arguments by the Windows rules with the
// marks in it, and each mark becomes its value inside its argument. A value
// thus always lies inside exactly one argument, whatever quotes, blanks or
// backslashes it or the text around it holds.
#pragma once

#include <vector>

#include "interview/TextInsertionHook.h"
#include "platform/CString.h"

class ProgramTextHook : public TextInsertionHook {
public:
    CString Insert(InsertedValue kind, const CString& value) override;

    // Some value went into the text.
    bool Inserted() const { return !m_values.empty(); }
    // The arguments of the expanded parameter text, values put back.
    std::vector<CString> Arguments(const CString& expanded) const;
    // The text holds the character the marks are made of: such a text of the
    // survey is refused, so that only the hook's marks stand for values.
    static bool HoldsMarkCharacter(const CString& text);

private:
    std::vector<CString> m_values;
};
