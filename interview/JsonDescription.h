// JsonDescription: the compact JSON text that a question, a response or an
// array of responses becomes when a script turns it into text (KEL contents
// hand it to their JavaScript). No blank and no line break anywhere; members
// in a fixed order, joined by ','.
#pragma once

#include <string_view>

#include "platform/CString.h"

class CMasqueLanguage;
class CToken;

// The pair writers append one member, "name":value, to out. Names and texts
// are escaped alike: '"' and '\' get a backslash, the control characters
// below U+0020 become \b \t \n \f \r or \u00XX; any other text is copied as
// it is.
void JsonIntPair(CString* out, std::u16string_view name, int value);
// true or false.
void JsonBoolPair(CString* out, std::u16string_view name, bool value);
// The number's FormatNumber text ("%.16g", a point, no grouping), so NR is
// -999999.99; JSON has no infinity nor NaN, so those are written null.
void JsonNumberPair(CString* out, std::u16string_view name, double value);
void JsonStringPair(CString* out, std::u16string_view name, std::u16string_view text);
// Appends text to out with the escapes above.
void AppendJsonEscaped(CString* out, std::u16string_view text);

// Appends the response object of a response value: index, entryCode,
// caption, isExclusive, resourceUrl, factor, isSelected, rank. False, with
// nothing appended, when the value holds no response object.
bool ResponseToJson(const CToken& value, CString* out);
// Appends the question object of a question value: shortcut, shortCaption,
// longCaption, type, minValue, maxValue, isAllowDK, isOrdered, isInLoop and,
// when the value's record lies inside loop iterations, iterations (one
// member per loop, outermost first, named by the loop's shortcut). Nothing
// when the value names no question of the language's survey.
void QuestionToJson(CMasqueLanguage& language, const CToken& value, CString* out);
// The JSON text of a question, a response or an array of responses (array
// depth 1; an element without response object is null); false for any other
// value, which keeps its ordinary text.
bool ValueToJson(CMasqueLanguage& language, const CToken& value, CString* out);
