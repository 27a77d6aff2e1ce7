// CModalite: one response option of a closed question or a loop, with its
// captions by language, its XML reader and its archive record.
#pragma once

#include <cstdint>

#include "platform/CDWordArray.h"
#include "platform/CString.h"
#include "platform/Types.h"
#include "survey/CObjet.h"
#include "survey/TranslationMap.h"

class CMarkup;
class CQuestion;
class CQuestionnaire;

class CModalite : public CObjet {
    KET_DECLARE_CREATABLE(CModalite)
public:
    CModalite();
    // Every field but Owner, which the caller sets.
    CModalite(const CModalite& other);
    CModalite& operator=(const CModalite&) = delete;
    ~CModalite() override;

    // The main position is the Modality element; its own caption text belongs
    // to defaultLcid.
    void LoadFromXml(CMarkup& xml, LCID defaultLcid);

    // The current language's caption when not empty, else the default
    // language's; empty without an owner question in a questionnaire.
    CString GetCaption() const;
    CString GetCaptionForLanguage(LCID lcid) const;
    // An empty text removes the entry.
    void SetCaption(LCID lcid, const CString& text);
    // In the questionnaire's current language; does nothing without one.
    void SetCaption(const CString& text);

    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    int32_t ID = 0;
    bool Exclusive = false;
    int16_t Behaviour = 0;
    double Factor;
    CDWordArray Versions;
    CString ExtraText;
    CString EC;
    bool Flag = false;
    bool Deleted = false;
    bool Selectable = true;
    int16_t BaseType = 0;
    bool Translated = true;
    int32_t ResourceRef = -1;
    int32_t ExtraInt = 0;
    int16_t ExtraShort = 0;
    int32_t ExtraInt2 = 0;
    CQuestion* Owner = nullptr;
    TranslationMap Captions;

protected:
    // The owner question's questionnaire, or null.
    const CQuestionnaire* Questionnaire() const;
};
