// CVersion: a version of the survey, which questions and routings may belong to.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "survey/CObjet.h"

class CVersion : public CObjet {
    KET_DECLARE_CREATABLE(CVersion)
public:
    CVersion() = default;

    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    int32_t ID = 0;
    CString Name;
    CString Description;
};
