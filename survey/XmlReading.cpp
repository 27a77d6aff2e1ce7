// The shared XML reading helpers over CMarkup and the strict number parsers.
#include "survey/XmlReading.h"

#include "language/TextUtils.h"

// Turns child texts and attributes into typed values: the number readers pass the attribute's text
// to a parser and fall back to the caller's default when it fails. GetAttribBool leaves its rule
// to ParseXmlBool, so other readers can apply the same rule to a text they already hold.
void ReadChildText(CMarkup& xml, const char16_t* name, const CString& defaultText, CString* out) {
    *out = xml.FindChildElem(name) ? xml.GetChildData() : defaultText;
}

void GetAttribDouble(const CMarkup& xml, const char16_t* name, double defaultValue, double* out) {
    double value;
    *out = ParseDouble(xml.GetAttrib(name), &value) ? value : defaultValue;
}

// The integer is cut, not range-checked: 65537 gives 1 and 40000 gives -25536.
void GetAttribShort(const CMarkup& xml, const char16_t* name, int16_t defaultValue, int16_t* out) {
    int value;
    *out = ParseInt(xml.GetAttrib(name).view(), &value) ? static_cast<int16_t>(static_cast<uint16_t>(value))
                                                        : defaultValue;
}

void GetAttribInt(const CMarkup& xml, const char16_t* name, int defaultValue, int* out) {
    int value;
    *out = ParseInt(xml.GetAttrib(name).view(), &value) ? value : defaultValue;
}

void GetAttribBool(const CMarkup& xml, const char16_t* name, bool defaultValue, bool* out) {
    *out = ParseXmlBool(xml.GetAttrib(name), defaultValue);
}

void GetAttribString(const CMarkup& xml, const char16_t* name, CString* out) { *out = xml.GetAttrib(name); }

bool ParseXmlBool(const CString& text, bool defaultValue) {
    if (text == u"true") return true;
    int value;
    // With a default of true, "0" gives false but "false" gives true, since it is no integer.
    return ParseInt(text.view(), &value) ? value != 0 : defaultValue;
}
