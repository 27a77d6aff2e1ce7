// The reading vocabulary every XML reader shares: walking into children in the
// one forward order, a child's text with a default and the typed attribute
// readers. Each reader writes its result, default included, through the
// out-parameter.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "survey/CMarkup.h"

// Child searches only go forward from the last child found, so a child placed
// before a sibling already read is not seen. Each walker below leaves the
// element it entered as the child position, so the next search goes on after it.

// Calls `read` inside the element at the child position.
template <class Read>
void IntoCurrentChild(CMarkup& xml, Read&& read) {
    xml.IntoElem();
    read();
    xml.OutOfElem();
}

// Calls `read` inside the next child `name`; false, without calling it, when there is none.
template <class Read>
bool IntoChild(CMarkup& xml, const char16_t* name, Read&& read) {
    if (!xml.FindChildElem(name)) return false;
    IntoCurrentChild(xml, read);
    return true;
}

// Calls `read` inside every child `name` that follows the last child found, in order.
template <class Read>
void ForEachChild(CMarkup& xml, const char16_t* name, Read&& read) {
    while (IntoChild(xml, name, read)) {
    }
}

// The child readers move only the child position; the attribute readers read the main element.
void ReadChildText(CMarkup& xml, const char16_t* name, const CString& defaultText, CString* out);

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
