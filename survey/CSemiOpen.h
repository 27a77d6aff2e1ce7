// CSemiOpen: a semi-open record, a typed answer (text in the caption map, a
// date, numbers) that belongs to a question.
#pragma once

#include "platform/COleDateTime.h"
#include "survey/CModalite.h"

class CSemiOpen : public CModalite {
    KET_DECLARE_CREATABLE(CSemiOpen)
public:
    CSemiOpen() = default;
    // ID, Captions and the semi-open fields; the other option fields keep
    // their defaults.
    CSemiOpen(const CSemiOpen& other);
    ~CSemiOpen() override;

    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    int32_t QuestionID = 0;
    int32_t Number1 = 0;
    int16_t SemiOpenType = 0;
    int32_t Number2 = -3;
    COleDateTime Date;
    int32_t Number3 = -1;
    LCID Language = 0x809;
};
