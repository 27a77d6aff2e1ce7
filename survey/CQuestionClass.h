// CQuestionClass: an archived record of a number and a text that the system
// carries but does not use.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "survey/CObjet.h"

class CQuestionClass : public CObjet {
    KET_DECLARE_CREATABLE(CQuestionClass)
public:
    CQuestionClass() = default;

    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    int32_t Number = 0;
    CString Text;
};
