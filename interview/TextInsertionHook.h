// TextInsertionHook: what a caller of the text passes sees of the values they
// insert, so that it can take them as data (quote them, mark the text).
#pragma once

#include "platform/CString.h"

// The kinds of values the passes insert into a text.
enum class InsertedValue : int {
    TemplateOutput = 0, // a template's output, from its first "{%" to its last "%}"
    InlineValue = 1,    // the value of an inline expression
    AnswerText = 2,     // the answer of a question marker
    MarkerValue = 3,    // an interview value, an XML list or a property's value
};

// Installed on the interview (CMasqueSaisie::m_pInsertionHook) for as long as
// its caller expands texts. It sees each value inserted into the text the
// passes were given, in the order they insert them; the values inserted
// while a value itself is being expanded (a caption's own markers, the text
// of a content a script asks for) are part of that value and are not seen
// apart. A later pass reads the text as the hook left it.
class TextInsertionHook {
public:
    virtual ~TextInsertionHook() = default;
    // The text put in the value's place (the value itself to insert it as it is).
    virtual CString Insert(InsertedValue kind, const CString& value) = 0;
};
