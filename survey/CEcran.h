// CEcran: one screen of the survey, with its own internet options and its
// controls; its Screen reader and its versioned record.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/CObArray.h"
#include "platform/CString.h"
#include "survey/CObjet.h"

class CElement;
class CInternetOptions;
class CMarkup;
class CQuestionnaire;

class CEcran : public CObjet {
    KET_DECLARE_CREATABLE(CEcran)
public:
    // The options start with every use-default flag set.
    CEcran();
    CEcran(const CEcran&) = delete;
    CEcran& operator=(const CEcran&) = delete;
    ~CEcran() override;

    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;
    // The first control with the ID; false when there is none.
    virtual bool FindControl(int32_t id, CElement** control) const;

    // The child position is on a Screen element: enters it, reads IO, then
    // the controls, and steps back out. A child placed before one already read
    // is not seen (Controls before IO are lost).
    void LoadFromXml(CMarkup& xml);

    int32_t ID = -1;
    CString Name;
    int32_t BackCol = 0xFFFFFF;
    int32_t ForeCol = 0;
    // Stored through the questionnaire's reference table; no reader fills it.
    int32_t Reference1 = -1;
    int16_t AuxShort1 = 0;
    int16_t FormType = 0;
    CString MaxForms; // a number held as text
    bool Deleted = false;
    CString AuxText1;
    bool AuxFlag1 = false;
    bool AuxFlag2 = true;
    int16_t AuxShort2 = 200;
    int16_t AuxShort3 = 0;
    bool Auto = false;
    int16_t AuxShort4 = 0;
    int32_t AuxInt1 = 0xC0C0C0;
    int32_t Reference2 = -1;
    int16_t AuxShort5 = 0;
    bool AuxFlag3 = false;
    bool AuxFlag4 = false;
    const std::unique_ptr<CInternetOptions> Options;
    CObArray Controls; // owned CElement pointers, in document order
    // The position of the screen's group in the questionnaire's group list.
    int32_t GroupIndex = -1;
    CQuestionnaire* Owner = nullptr; // not owned; set when the questionnaire adds it

private:
    // The reference as written: its table entry when the screen belongs to a
    // questionnaire, else -1.
    int32_t StoredReference(int32_t reference) const;
    // The options and button fields that records before 501 carry.
    void SerializeOptionBlock(CArchiveVersion& ar);
};
