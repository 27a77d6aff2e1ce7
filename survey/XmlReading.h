// The reading helpers every XML reader shares: a child's text with a default and the typed
// attribute readers. Each writes its result, default included, through the out-parameter.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "survey/CMarkup.h"

// The child readers move only the child position; the attribute readers read the main element.
void ReadChildText(CMarkup& xml, const char16_t* name, const CString& defaultText, CString* out);
// The child "version" as an integer; 0 when it is missing or no integer.
void ReadVersionChild(CMarkup& xml, int* version);
// The child "showcontrol": true for an integer other than 0, otherwise false.
void ReadShowControlChild(CMarkup& xml, bool* show);

// Numbers use the point whatever the locale; a text that does not parse gives the default.
void GetAttribDouble(const CMarkup& xml, const char16_t* name, double defaultValue, double* out);
// The low 16 bits of the integer.
void GetAttribShort(const CMarkup& xml, const char16_t* name, int16_t defaultValue, int16_t* out);
void GetAttribInt(const CMarkup& xml, const char16_t* name, int defaultValue, int* out);
void GetAttribBool(const CMarkup& xml, const char16_t* name, bool defaultValue, bool* out);
void GetAttribString(const CMarkup& xml, const char16_t* name, CString* out);

// The one boolean rule of every reader: "true" is true, an integer is true unless 0,
// any other text ("false" and the empty text included) gives the default.
bool ParseXmlBool(const CString& text, bool defaultValue);
