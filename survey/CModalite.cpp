// CModalite: response option reader, captions and archive record.
#include "survey/CModalite.h"

#include "language/LanguageTypes.h"
#include "survey/ArchiveFields.h"
#include "survey/CMarkup.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/SurveyXmlFields.h"
#include "survey/XmlReading.h"

// Reads a response option, keeps its captions by language and stores its record. Captions sit in
// one map; the calls that take no language go through Owner to the questionnaire, so they have an
// effect only once Owner is set. Serialize takes the same route to turn ResourceRef into a stored
// ID.
KET_IMPLEMENT_CREATABLE(CModalite, CObjet, 1)

CModalite::CModalite() : Factor(NR) {}

// The list is written by hand: a field added to the class must be added here too, or copies
// silently get its default. Owner stays null, so GetCaption on a new copy gives the empty text
// until the caller sets it.
CModalite::CModalite(const CModalite& other)
    : CObjet(other),
      ID(other.ID),
      Exclusive(other.Exclusive),
      Behaviour(other.Behaviour),
      Factor(other.Factor),
      Versions(other.Versions),
      ExtraText(other.ExtraText),
      EC(other.EC),
      Flag(other.Flag),
      Deleted(other.Deleted),
      Selectable(other.Selectable),
      BaseType(other.BaseType),
      Translated(other.Translated),
      ResourceRef(other.ResourceRef),
      ExtraInt(other.ExtraInt),
      ExtraShort(other.ExtraShort),
      ExtraInt2(other.ExtraInt2),
      Captions(other.Captions) {}

CModalite::~CModalite() = default;

void CModalite::LoadFromXml(CMarkup& xml, LCID defaultLcid) {
    GetAttribInt(xml, u"ID", 0, &ID);
    GetAttribBool(xml, u"Exclusive", false, &Exclusive);
    GetAttribShort(xml, u"Behaviour", 0, &Behaviour);
    // A missing factor becomes NR, the constructor's value, so it stays distinct from a factor of
    // 0.
    GetAttribDouble(xml, u"Factor", NR, &Factor);
    GetAttribString(xml, u"EC", &EC);
    GetAttribBool(xml, u"Deleted", false, &Deleted);
    GetAttribBool(xml, u"Selectable", true, &Selectable);
    GetAttribShort(xml, u"BaseType", 0, &BaseType);
    GetAttribBool(xml, u"Translated", true, &Translated);
    ReadVersionsAttribute(xml, &Versions);
    ReadTranslatedText(xml, u"ShortCaption", &Captions, defaultLcid);
}

const CQuestionnaire* CModalite::Questionnaire() const { return Owner ? Owner->Owner : nullptr; }

CString CModalite::GetCaption() const {
    const CQuestionnaire* survey = Questionnaire();
    return survey ? survey->CaptionOf(Captions) : CString();
}

CString CModalite::GetCaptionForLanguage(LCID lcid) const {
    auto it = Captions.find(lcid);
    return it != Captions.end() ? it->second : CString();
}

void CModalite::SetCaption(LCID lcid, const CString& text) {
    if (text.IsEmpty()) Captions.erase(lcid);
    else Captions[lcid] = text;
}

void CModalite::SetCaption(const CString& text) {
    if (const CQuestionnaire* survey = Questionnaire()) SetCaption(survey->CurrentLanguage, text);
}

// The order of the calls is the record layout, and each group is read only from archives that have
// it. From a version 450 archive come the first fields, the captions, ExtraText, EC and Versions;
// Selectable and all after it keep the values they had.
void CModalite::Serialize(CArchiveVersion& ar) {
    SerializeFields(ar, ID, Exclusive, Behaviour, Factor);
    ar.SerializeTranslations(Captions);
    if (ar.AtLeast(406)) SerializeFields(ar, ExtraText, EC, Versions);
    if (ar.AtLeast(502)) SerializeFields(ar, Selectable, BaseType, Translated);
    if (ar.AtLeast(503)) {
        // The image is stored by its ID in the questionnaire's reference table.
        const CQuestionnaire* survey = Questionnaire();
        int32_t resource = ar.IsLoading() ? 0 : survey ? survey->ResourceIdAt(ResourceRef) : -1;
        SerializeFields(ar, resource, ExtraInt, ExtraShort);
        // After loading, ResourceRef holds the ID as stored, not the value that was given to
        // ResourceIdAt when the record was written.
        if (ar.IsLoading()) ResourceRef = resource;
    }
}
