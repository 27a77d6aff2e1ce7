// CPolice: the font of a screen control, read from its Font child and stored
// inside the control's record.
#pragma once

#include <cstdint>

#include "platform/CString.h"

class CArchiveVersion;
class CMarkup;

class CPolice {
public:
    CPolice();
    virtual ~CPolice();

    // The child Font of the main element; false, with the font unchanged, when
    // there is none. A missing Face gives "", a number that does not parse 0.
    bool LoadFromXml(CMarkup& xml);
    // Face, H, B, I, U, AuxShort; no version test.
    void Serialize(CArchiveVersion& ar);

    CString Face;
    double H = 10.0;
    int32_t B = 0;
    int32_t I = 0;
    int32_t U = 0;
    int16_t AuxShort = 0;
};
