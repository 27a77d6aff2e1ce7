// CPolice: its Font reader and its record.
#include "survey/CPolice.h"

#include "survey/ArchiveFields.h"
#include "survey/CMarkup.h"
#include "survey/XmlReading.h"

// Reads a control's font from its Font child and archives it as six fields in a fixed order.
// LoadFromXml leaves AuxShort alone, and without a Font child the defaults set here stay.
CPolice::CPolice() : Face(u"Times New Roman") {}

CPolice::~CPolice() = default;

bool CPolice::LoadFromXml(CMarkup& xml) {
    return IntoChild(xml, u"Font", [&] {
        GetAttribString(xml, u"Face", &Face);
        GetAttribDouble(xml, u"H", 0.0, &H);
        GetAttribInt(xml, u"B", 0, &B);
        GetAttribInt(xml, u"I", 0, &I);
        GetAttribInt(xml, u"U", 0, &U);
    });
}

void CPolice::Serialize(CArchiveVersion& ar) { SerializeFields(ar, Face, H, B, I, U, AuxShort); }
