// ConfigXmlFields: the descriptor's child readers over the shared XML helpers.
#include "kel/ConfigXmlFields.h"

#include "language/TextUtils.h"
#include "survey/XmlReading.h"

// The child is read with an empty default, and the zero stored before parsing is what remains when
// no integer can be parsed.
void ReadVersionChild(CMarkup& xml, int* version) {
    CString text;
    ReadChildText(xml, u"version", CString(), &text);
    *version = 0;
    ParseInt(text.view(), version);
}

void ReadShowControlChild(CMarkup& xml, bool* show) {
    CString text;
    ReadChildText(xml, u"showcontrol", CString(), &text);
    // Both tests must pass, so "0" and a text that ParseInt rejects give false.
    int value = 0;
    *show = ParseInt(text.view(), &value) && value != 0;
}

void ReadDateChild(CMarkup& xml, COleDateTime* date) {
    CString text;
    ReadChildText(xml, u"date", CString(), &text);
    date->ParseDateTime(text);
}
