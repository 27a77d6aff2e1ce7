// Text and number utilities: strict number parsing, list splitting, locale-neutral
// number text, HTML encoding and small text helpers. None of them throws.
#pragma once

#include <string_view>
#include <vector>

#include "platform/CArray.h"
#include "platform/CDWordArray.h"
#include "platform/CString.h"
#include "platform/CStringArray.h"
#include "platform/Types.h"

// True and the value when the whole text is one decimal integer (clamped to 32 bits);
// the value is untouched on failure.
bool ParseInt(const char16_t* text, int* value);
bool ParseInt(std::u16string_view text, int* value);
int ParseIntOrZero(const char16_t* text);

// True and the value when the whole text is one number with '.' as decimal point,
// whatever the process locale; the value means nothing on failure.
bool ParseDouble(const CString& text, double* value);
bool ParseDouble(std::u16string_view text, double* value);
bool ParseDouble(const char16_t* text, double* value);
double ParseDoubleOrZero(const char16_t* text);

// Items are the runs between separators; an item that does not parse is skipped.
void SplitToDWordArray(const CString& text, CDWordArray* out);                   // ';'
void SplitToIntVector(const CString& text, char16_t separator, std::vector<int>* out);
void SplitToDoubleVector(const CString& text, char16_t separator, std::vector<double>* out);
void SplitToDoubleArray(const CString& text, CArray<double>* out);               // '@'
// Every piece before a separator (empty ones too), and the last piece when not empty.
void SplitToStringArray(const CString& text, char16_t separator, CStringArray* out);
void DWordArrayToIntVector(const CDWordArray& in, std::vector<int>* out);

// "%.16g" with '.' and no grouping.
CString FormatNumber(double value);
void FormatNumber(double value, CString* out);
// lcid 0: the parsed value as "%.16g"; else the text with '.' as the locale's decimal.
CString FormatNumberForLocale(const CString& text, LCID lcid);

// '&', '<', '>', '"' and 38 Latin-1/euro letters and signs become entities.
CString HtmlEncode(const CString& text);
// The items with their commas removed, joined with ','.
void JoinWithComma(CString* out, const CStringArray& items);
// Replaces every match of search, ASCII letters compared without case; no rescan.
void ReplaceNoCase(CString* target, const CString& search, const CString& replacement);
// The last eight characters read as hex digits (others count 0), as a signed int.
int HexToInt(const CString& text);
