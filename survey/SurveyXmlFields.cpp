// SurveyXmlFields: per-language texts and version lists of survey elements.
#include "survey/SurveyXmlFields.h"

#include "language/TextUtils.h"
#include "survey/XmlReading.h"

// Reads a survey element's per-language texts by walking into the named child, and hands its
// version list to the shared splitter.
void ReadTranslatedText(CMarkup& xml, const char16_t* name, TranslationMap* map, LCID defaultLcid) {
    map->clear();
    if (!xml.FindChildElem(name)) return;
    (*map)[defaultLcid] = xml.GetChildText();
    // The element's own text is stored first, so a text child whose Lid equals defaultLcid
    // replaces it.
    IntoCurrentChild(xml, [&] {
        ForEachChild(xml, u"text", [&] {
            int lid;
            GetAttribInt(xml, u"Lid", 0, &lid);
            (*map)[static_cast<LCID>(lid)] = xml.GetData();
        });
    });
}

void ReadVersionsAttribute(const CMarkup& xml, CDWordArray* ids) { SplitToDWordArray(xml.GetAttrib(u"Versions"), ids); }
