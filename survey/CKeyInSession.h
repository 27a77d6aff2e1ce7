// CKeyInSession: the keying statistics of one interview, embedded in the
// interview runtime and carried through its record.
#pragma once

#include <cstdint>

#include "platform/COleDateTime.h"
#include "survey/CObjet.h"

class CKeyInSession : public CObjet {
public:
    CKeyInSession() = default;

    // No version test; the fields in their own stored order.
    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    int32_t Stat1 = 0;
    int32_t Stat2 = 0;
    int32_t Stat3 = 0;
    int32_t Stat4 = 0;
    COleDateTime Date1;
    COleDateTime Date2;
    int32_t Stat5 = 0;
    int32_t Stat6 = 0;
    int32_t Stat7 = 0;
    int32_t Stat8 = -1;
    int32_t Stat9 = 0;
    int32_t Stat10 = 0;
    int32_t Stat11 = 0;
    int32_t Stat12 = 0;
};
