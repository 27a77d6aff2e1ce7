// CElement: one control on a screen of the survey, or the KEL element that the
// control host builds for the loaded package; its reader and its record.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "survey/CPolice.h"
#include "survey/CRectDouble.h"
#include "survey/CResponseBlock.h"

class CEcran;
class CMarkup;

class CElement : public CResponseBlock {
    KET_DECLARE_CREATABLE(CElement)
public:
    // Type: the kinds whose caption the reader fills from the survey; the
    // model gives the other kinds no meaning.
    enum ControlKind : int16_t {
        ControlQuestionText = 1, // its question's long caption, or an option's caption
        ControlOption2 = 2,      // the caption of its response option
        ControlOption3 = 3,      // the same
        ControlOption20 = 20,    // the same
    };
    // Response values that name no option.
    enum : int32_t {
        ResponseNone = 0,     // none: a question text shows its whole question
        ResponseNoCode = -1,  // the code of an answer without an option
        ResponseSpecial = -3, // the one code of the special answers (-3 and below)
    };

    CElement() = default;
    ~CElement() override;

    // The child position is on a Control element: enters it, reads it and
    // steps back out, so the caller's next search goes on after it. Children
    // are read in one forward pass; one placed before a child already read is
    // not seen. Owner and the archive-only fields are not touched.
    void LoadFromXml(CMarkup& xml);

    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    // Custom as a property-list text holding the single key String; the empty
    // list's text when Custom is empty.
    CString GetCustomText() const;
    // Custom becomes the key String of the property-list text ("" without it).
    void SetCustomText(const CString& text);

    int32_t AuxInt1 = 0;
    int32_t ID = 0;
    int32_t Question = 0;
    int32_t Response = 0;
    CString AuxText1;
    CString Caption;
    int16_t Type = 0;
    int32_t BackCol = 0xFFFFFF;
    int32_t ForeCol = 0;
    bool Trans = true;
    int16_t AuxShort1 = 0;
    int16_t FormPos = 1;
    int16_t AuxShort2 = 0;
    int32_t AuxInt2 = 0;
    CString AuxText2;
    int16_t AuxShort3 = 0;
    CRectDouble Rect;
    CPolice Font;
    // An index into the questionnaire's resources; -1 none.
    int32_t Resource = -1;
    bool Auto = false;
    bool Full = false;
    bool Stretch = false;
    bool Ratio = true;
    int16_t Play = 1;
    CString DynRes;
    int16_t Align = 0;
    bool AuxFlag1 = true;
    bool AuxFlag2 = true;
    bool Dynamic = true;
    bool Live = false;
    int16_t CtrlW = 40;
    // 1 when built, 40 when a Control element lacks it.
    int16_t CtrlH = 1;
    CString Line;
    CString Cell;
    CString Before;
    CString After;
    CString InCtrl;
    bool Error = false;
    bool GenFont = false;
    CString AuxText3;
    CString Class;
    CString Custom;
    bool Sort = false;
    bool AuxFlag3 = false;
    bool AuxFlag4 = true;
    bool AuxFlag5 = false;
    // On the KEL element: the host's variables as XML.
    CString MMInCtrl;
    CString MMAfter;
    int32_t HLevel = -1;
    bool AutoH = false;
    // Only 16 bits, sign-extended, wherever it is filled.
    int32_t HtmlPos = 0;
    bool Deleted = false;
    CEcran* Owner = nullptr; // not owned
    int32_t InstanceId = 0;
    // The package output the last generation chose; -1 none.
    int32_t OutputIndex = -1;

private:
    // The main position is the Control element: its attributes, then its
    // children in their one order.
    void ReadAttributes(const CMarkup& xml);
    void ReadChildren(CMarkup& xml);
    // Resource as its record holds it: its entry in the reference table when
    // the screen belongs to a questionnaire.
    int32_t StoredResource() const;
};
