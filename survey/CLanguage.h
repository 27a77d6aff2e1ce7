// CLanguage: a language of the survey, named from the system's locale table.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"
#include "survey/CObjet.h"

class CLanguage : public CObjet {
    KET_DECLARE_CREATABLE(CLanguage)
public:
    // LCID 0 with empty names (dynamic creation).
    CLanguage() = default;
    // The names of an LCID the system does not know are empty.
    explicit CLanguage(LCID lcid);

    // ID and Default; loading names the language again from this machine.
    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    LCID ID = 0;
    CString Name;
    CString Abbreviation;
    bool Default = false;

private:
    void LoadNames();
};
