// CRevision: an archived record of a number, two texts, a date and three
// integer lists that the system carries but does not use.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/COleDateTime.h"
#include "platform/CString.h"
#include "survey/CObjet.h"

class CRevision : public CObjet {
    KET_DECLARE_CREATABLE(CRevision)
public:
    CRevision() = default;

    // Each list: the count form, then its elements as int32.
    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    int32_t Number = 0;
    CString Text1;
    CString Text2;
    COleDateTime Date;
    std::vector<int32_t> List1;
    std::vector<int32_t> List2;
    std::vector<int32_t> List3;
};
