// CElement: the Control reader, the custom text and the versioned record.
#include "survey/CElement.h"

#include "survey/ArchiveFields.h"
#include "survey/CEcran.h"
#include "survey/CMarkup.h"
#include "survey/CQuestionnaire.h"
#include "survey/XmlReading.h"

// Reads one control from its XML element and moves it to and from a versioned archive record. The
// XML path takes the attributes first and then the children in a single forward pass, while
// Serialize uses one field sequence for both directions and adds fields at its end as the version
// grows. Values whose stored form differs from the field, such as the resource, the block, the
// custom text and HtmlPos, pass through locals that are converted before storing and after
// loading.
KET_IMPLEMENT_CREATABLE(CElement, CObjet, 1)

namespace {

const char16_t kCustomKey[] = u"String";

} // namespace

CElement::~CElement() = default;

void CElement::LoadFromXml(CMarkup& xml) {
    IntoCurrentChild(xml, [&] {
        ReadAttributes(xml);
        ReadChildren(xml);
    });
}

void CElement::ReadAttributes(const CMarkup& xml) {
    GetAttribInt(xml, u"ID", 0, &ID);
    GetAttribBool(xml, u"Deleted", false, &Deleted);
    GetAttribInt(xml, u"Question", 0, &Question);
    GetAttribInt(xml, u"Response", 0, &Response);
    GetAttribShort(xml, u"Type", 0, &Type);
    GetAttribInt(xml, u"BackCol", 0xFFFFFF, &BackCol);
    GetAttribInt(xml, u"ForeCol", 0, &ForeCol);
    GetAttribBool(xml, u"Trans", true, &Trans);
    GetAttribShort(xml, u"FormPos", 1, &FormPos);
    GetAttribDouble(xml, u"X", 0.0, &Rect.X);
    GetAttribDouble(xml, u"Y", 0.0, &Rect.Y);
    GetAttribDouble(xml, u"W", 0.0, &Rect.W);
    GetAttribDouble(xml, u"H", 0.0, &Rect.H);
    GetAttribInt(xml, u"Resource", -1, &Resource);
    GetAttribBool(xml, u"Auto", false, &Auto);
    GetAttribBool(xml, u"Full", false, &Full);
    GetAttribBool(xml, u"Stretch", false, &Stretch);
    GetAttribBool(xml, u"Ratio", true, &Ratio);
    GetAttribShort(xml, u"Play", 1, &Play);
    GetAttribShort(xml, u"CtrlW", 40, &CtrlW);
    GetAttribShort(xml, u"CtrlH", 40, &CtrlH);
    GetAttribBool(xml, u"Sort", false, &Sort);
    GetAttribBool(xml, u"Dynamic", true, &Dynamic);
    GetAttribShort(xml, u"Align", 0, &Align);
    GetAttribBool(xml, u"Error", false, &Error);
    GetAttribBool(xml, u"GenFont", false, &GenFont);
    GetAttribBool(xml, u"Live", false, &Live);
    GetAttribInt(xml, u"HLevel", -1, &HLevel);
    GetAttribBool(xml, u"AutoH", false, &AutoH);
    // The value goes through 16 bits before it is widened, so a negative position keeps its sign
    // in the 32-bit field, just as it does when a record is loaded.
    int16_t htmlPos;
    GetAttribShort(xml, u"HtmlPos", 0, &htmlPos);
    HtmlPos = htmlPos;
}

void CElement::ReadChildren(CMarkup& xml) {
    const CString none;
    ReadChildText(xml, u"Caption", none, &Caption);
    ReadChildText(xml, u"DynRes", none, &DynRes);
    ReadChildText(xml, u"Cell", none, &Cell);
    ReadChildText(xml, u"Before", none, &Before);
    ReadChildText(xml, u"After", none, &After);
    ReadChildText(xml, u"Line", none, &Line);
    ReadChildText(xml, u"InCtrl", none, &InCtrl);
    // Shared by Block and Custom. Each read passes the empty fallback, so a missing Custom child
    // does not pick up the text of Block.
    CString text;
    ReadChildText(xml, u"Block", none, &text);
    Block = CPropertyList(text);
    ReadChildText(xml, u"MMInCtrl", none, &MMInCtrl);
    ReadChildText(xml, u"MMAfter", none, &MMAfter);
    ReadChildText(xml, u"Custom", none, &text);
    SetCustomText(text);
    ReadChildText(xml, u"Class", none, &Class);
    Font.LoadFromXml(xml);
}

CString CElement::GetCustomText() const {
    CPropertyList list;
    // An empty Custom adds no key at all, rather than a key with an empty value.
    if (!Custom.IsEmpty()) list.SetValue(kCustomKey, Custom);
    return list.GetText();
}

void CElement::SetCustomText(const CString& text) { CPropertyList(text).GetValue(kCustomKey, &Custom); }

// The questionnaire is reached through the screen, so a control without a screen, or on a screen
// without a questionnaire, writes its index unchanged. CEcran::StoredReference differs here: it
// writes -1 in that case.
int32_t CElement::StoredResource() const {
    const CQuestionnaire* survey = Owner ? Owner->Owner : nullptr;
    return survey && Resource != -1 ? survey->ResourceIdAt(Resource) : Resource;
}

void CElement::Serialize(CArchiveVersion& ar) {
    SerializeFields(ar, ID, Question, Response, AuxText1, Caption, Type, BackCol, ForeCol, Trans, AuxShort1, FormPos,
                    AuxShort2, AuxInt2, AuxText2, AuxShort3);
    // Rect and Font write their own fields in the middle of the record, so their place in the
    // sequence is part of the format.
    Rect.Serialize(ar);
    Font.Serialize(ar);
    // Loading keeps the stored value: there is no way back from the table.
    int32_t resource = ar.IsStoring() ? StoredResource() : 0;
    SerializeFields(ar, resource);
    if (ar.IsLoading()) Resource = resource;
    SerializeFields(ar, Auto, Full, Stretch, Ratio, Play, DynRes, AuxFlag1, AuxFlag2, Dynamic, CtrlW, CtrlH, Cell, Before,
                    After, Sort, Deleted);
    // Fields newer than the record are skipped on loading and keep the value they had. A version
    // 405 record fills Line to AuxFlag5 but leaves AuxInt1, Block and everything behind them
    // alone.
    if (ar.AtLeast(403)) SerializeFields(ar, Line, InCtrl, AuxFlag3, Align);
    if (ar.AtLeast(405)) SerializeFields(ar, AuxFlag4, AuxFlag5);
    if (ar.AtLeast(409)) SerializeFields(ar, AuxInt1);
    if (ar.AtLeast(501)) {
        // The list travels as text: loading starts from an empty string and rebuilds Block from
        // what was read.
        CString block = ar.IsStoring() ? Block.GetText() : CString();
        SerializeFields(ar, block);
        if (ar.IsLoading()) Block = CPropertyList(block);
        SerializeFields(ar, Error, GenFont, AuxText3, Live);
    }
    if (ar.AtLeast(502)) SerializeFields(ar, MMInCtrl, MMAfter);
    if (ar.AtLeast(503)) {
        // AutoH takes one byte, unlike the other flags.
        uint8_t autoH = AutoH ? 1 : 0;
        // Keeps the low 16 bits: -1 is stored as -1, while 70000 would be stored as 4464 (70000 -
        // 65536).
        int16_t htmlPos = static_cast<int16_t>(static_cast<uint16_t>(HtmlPos));
        CString custom = ar.IsStoring() ? GetCustomText() : CString();
        SerializeFields(ar, HLevel, autoH, htmlPos, custom, Class);
        if (ar.IsLoading()) {
            AutoH = autoH != 0;
            HtmlPos = htmlPos;
            SetCustomText(custom);
        }
    }
}
