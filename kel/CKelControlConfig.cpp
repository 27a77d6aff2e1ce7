// CKelControl: the Config.xml readers, current and legacy form. Children are
// looked for in a fixed forward order, so one placed before an earlier-listed
// sibling is not seen.
#include <memory>

#include "kel/CKelControl.h"
#include "kel/ConfigXmlFields.h"
#include "survey/CMarkup.h"
#include "survey/XmlReading.h"

namespace {

// Appends a new object to an owned array and gives it to the caller to fill.
template <class T>
T& Append(std::vector<T*>& objects) {
    // The array takes ownership only once push_back has succeeded, so a failure to grow leaks
    // nothing. The reference returned stays valid when the array grows later, because the array
    // holds pointers and the object itself does not move.
    auto ob = std::make_unique<T>();
    objects.push_back(ob.get());
    return *ob.release();
}

} // namespace

// The old properties go before the text is parsed, so a rejected text leaves the package without
// them.
bool CKelControl::ReadConfig(const CString& text) {
    CObjet::DeleteAll(m_properties);
    CMarkup xml;
    if (!xml.SetDoc(text) || !xml.FindElem(u"control")) return false;
    // A missing or empty version marks the legacy form. From here on its reader does all the work,
    // and the steps below are skipped.
    if (xml.GetAttrib(u"version").IsEmpty()) return ReadLegacyConfig(xml);

    IntoChild(xml, u"info", [&] { ReadInfo(xml); });
    // -1 means that no default has been chosen yet. It must be set before ReadOutputs, which tests
    // for it, and it remains when there is no "outputs" element. The legacy reader does not touch
    // this field.
    m_defaultOutput = -1;
    IntoChild(xml, u"outputs", [&] { ReadOutputs(xml); });
    IntoChild(xml, u"properties", [&] {
        ForEachChild(xml, u"category", [&] {
            // The category is added before its properties are read, since they store its index. A
            // category without properties is therefore kept too.
            ReadProperties(xml, AddCategory(xml.GetAttrib(u"id"), xml.GetAttrib(u"name")));
        });
        // Properties after the last category, directly under "properties".
        ReadProperties(xml, -1);
    });
    return true;
}

void CKelControl::ReadInfo(CMarkup& xml) {
    ReadChildText(xml, u"name", CString(), &m_name);
    xml.FindChildElem(u"guid"); // found for its place in the order only
    ReadVersionChild(xml, &m_version);
    ReadDateChild(xml, &m_date);
    ReadChildText(xml, u"author", CString(), &m_author);
    ReadChildText(xml, u"company", CString(), &m_company);
    ReadChildText(xml, u"category", CString(), &m_category);
    ReadShowControlChild(xml, &m_showControl);
    IntoChild(xml, u"constraints", [&] {
        ForEachChild(xml, u"constraint", [&] {
            // The value of "on" is compared exactly, and a constraint on anything else is passed
            // over. Without a constraint for a group, its fields keep the values they had.
            const CString on = xml.GetAttrib(u"on");
            if (on == u"questions") {
                ReadQuestionKinds(xml);
            } else if (on == u"controls") {
                ReadControlKinds(xml);
            } else if (on == u"responses") {
                GetAttribInt(xml, u"min", 0, &m_minResponses);
                GetAttribInt(xml, u"max", 0, &m_maxResponses);
            }
        });
    });
    IntoChild(xml, u"default", [&] { ReadDefaultSize(xml); });
}

void CKelControl::ReadOutputs(CMarkup& xml) {
    // Taken before the loop, while the reader still stands on the "outputs" element that carries
    // the attribute.
    const CString defaultId = xml.GetAttrib(u"defaultOutput");
    ForEachChild(xml, u"output", [&] {
        CKelControlOutput& output = Append(m_outputs);
        ReadOutput(xml, output);
        // The output was just appended, so its index is the size less one. If several outputs
        // share the default id, the last of them wins.
        if (output.m_id == defaultId) m_defaultOutput = static_cast<int32_t>(m_outputs.size()) - 1;
    });
    // With no match the last output becomes the default: three outputs give 2. With no outputs the
    // sum is 0 - 1, which leaves -1.
    if (m_defaultOutput == -1) m_defaultOutput = static_cast<int32_t>(m_outputs.size()) - 1;
}

void CKelControl::ReadOutput(CMarkup& xml, CKelControlOutput& output) {
    GetAttribString(xml, u"id", &output.m_id);
    GetAttribBool(xml, u"defaultGeneration", false, &output.m_defaultGeneration);
    ReadChildText(xml, u"description", CString(), &output.m_description);
    ReadChildText(xml, u"condition", CString(), &output.m_condition);
    ForEachChild(xml, u"content", [&] { ReadContent(xml, Append(output.m_contents)); });
}

void CKelControl::ReadContent(CMarkup& xml, CKelControlContent& content) {
    GetAttribString(xml, u"fileName", &content.m_fileName);
    content.m_mode = KelNumberOfName(KelResourceModeName, xml.GetAttrib(u"mode"), kelModeDynamic);
    content.m_position = KelNumberOfName(KelContentPositionName, xml.GetAttrib(u"position"), kelPositionPlaceholder);
    content.m_type = KelNumberOfName(KelContentTypeName, xml.GetAttrib(u"type"), kelContentText);
    ReadChildText(xml, u"yield", CString(), &content.m_yield);
    ForEachChild(xml, u"attribute", [&] {
        const CString name = xml.GetAttrib(u"name");
        // Indexing the map creates the entry before the value is read, so an attribute without a
        // "value" child is still listed under its name.
        ReadChildText(xml, u"value", CString(), &content.m_attributes[name]);
    });
}

void CKelControl::ReadProperties(CMarkup& xml, int categoryIndex) {
    ForEachChild(xml, u"property", [&] {
        // The lambda changes this call's own copy of the index, so the first loose property
        // creates the category and the following ones reuse it. After two declared categories,
        // loose properties all get index 2. When there are none, no "Default" category appears.
        if (categoryIndex < 0) categoryIndex = AddCategory(u"Default", u"default");
        CKelControlProperty& property = Append(m_properties);
        property.m_categoryIndex = categoryIndex;
        ReadProperty(xml, property);
    });
}

void CKelControl::ReadProperty(CMarkup& xml, CKelControlProperty& property) {
    // "xsi:type" and "require" are not kept.
    GetAttribString(xml, u"id", &property.m_id);
    GetAttribString(xml, u"name", &property.m_name);
    GetAttribBool(xml, u"visible", true, &property.m_visible);
    property.m_type = KelNumberOfName(KelPropertyTypeName, xml.GetAttrib(u"type"), kelPropertyString);
    ReadChildText(xml, u"description", CString(), &property.m_description);
    ReadChildText(xml, u"value", CString(), &property.m_value);
    IntoChild(xml, u"options", [&] {
        ForEachChild(xml, u"option", [&] { property.AddOption(xml.GetAttrib(u"text"), xml.GetAttrib(u"value")); });
    });
}

// Both forms of descriptor use this. All six flags are written, and a missing attribute gives
// false, so a constraint that names only "single" also turns off m_applyToChapter, which starts as
// true. A repeated constraint replaces the whole group and does not add to it.
void CKelControl::ReadQuestionKinds(CMarkup& xml) {
    GetAttribBool(xml, u"chapter", false, &m_applyToChapter);
    GetAttribBool(xml, u"single", false, &m_applyToSingle);
    GetAttribBool(xml, u"multiple", false, &m_applyToMultiple);
    GetAttribBool(xml, u"numeric", false, &m_applyToNumeric);
    GetAttribBool(xml, u"open", false, &m_applyToOpen);
    GetAttribBool(xml, u"date", false, &m_applyToDate);
}

// As with the question kinds, the group is replaced whole: m_childOfLabel starts as true, but
// becomes false when the element is present without a "label" attribute.
void CKelControl::ReadControlKinds(CMarkup& xml) {
    GetAttribBool(xml, u"edit", false, &m_childOfEdit);
    GetAttribBool(xml, u"block", false, &m_childOfBlock);
    GetAttribBool(xml, u"label", false, &m_childOfLabel);
    GetAttribBool(xml, u"semiopen", false, &m_childOfSemiOpen);
    GetAttribBool(xml, u"check", false, &m_childOfCheck);
}

void CKelControl::ReadDefaultSize(CMarkup& xml) {
    GetAttribInt(xml, u"width", 0, &m_defaultWidth);
    GetAttribInt(xml, u"height", 0, &m_defaultHeight);
}

// ReadConfig has already found the "control" element, so nothing is left to refuse and the result
// is true even when both parts are missing. This form yields properties and categories but no
// outputs.
bool CKelControl::ReadLegacyConfig(CMarkup& xml) {
    IntoChild(xml, u"info", [&] { ReadLegacyInfo(xml); });
    IntoChild(xml, u"variables", [&] { ReadVariables(xml); });
    return true;
}

// The order of these reads matters, and it differs from ReadInfo: here the author comes before the
// version and the date, there it comes after them.
void CKelControl::ReadLegacyInfo(CMarkup& xml) {
    ReadChildText(xml, u"name", CString(), &m_name);
    ReadChildText(xml, u"id", CString(), &m_legacyId);
    ReadChildText(xml, u"author", CString(), &m_author);
    ReadVersionChild(xml, &m_version);
    ReadDateChild(xml, &m_date);
    ReadChildText(xml, u"category", CString(), &m_category);
    ReadShowControlChild(xml, &m_showControl);
    // A second "applyto" replaces what the first one set.
    for (int pass = 0; pass < 2; ++pass) {
        // No more than two elements are read. If the first turns on "single" and the second only
        // "date", just m_applyToDate is left on, because each read writes all six flags.
        IntoChild(xml, u"applyto", [&] { ReadQuestionKinds(xml); });
    }
    IntoChild(xml, u"childof", [&] { ReadControlKinds(xml); });
    IntoChild(xml, u"default", [&] { ReadDefaultSize(xml); });
}

void CKelControl::ReadVariables(CMarkup& xml) {
    // A name's place in this list is the number stored as the property's type, so the order must
    // not change: "colour" in any case gives 2.
    static const char16_t* const kLegacyTypes[] = {u"String", u"Number", u"Colour", u"Boolean"};
    std::map<CString, int> categories; // made by this reader, by exact text
    ForEachChild(xml, u"variable", [&] {
        CKelControlProperty& property = Append(m_properties);
        GetAttribString(xml, u"name", &property.m_id);
        // A legacy variable has one name, which serves both as the id that FindProperty looks up
        // and as the name.
        property.m_name = property.m_id;
        GetAttribBool(xml, u"visible", true, &property.m_visible);
        CString type;
        ReadChildText(xml, u"type", CString(), &type);
        // Set before the search, so that a missing or unlisted type leaves the property a string.
        property.m_type = kelPropertyString;
        for (int i = 0; i < 4; ++i)
            if (type.CompareNoCase(kLegacyTypes[i]) == 0) property.m_type = i;
        ReadChildText(xml, u"value", CString(), &property.m_value);
        CString category;
        ReadChildText(xml, u"category", CString(), &category);
        const auto found = categories.find(category);
        // AddCategory runs only for a text not met before, and its index is remembered in the same
        // step. In a package without categories, variables in "A", "B" and "A" get 0, 1 and 0,
        // while "a" would open a category of its own.
        property.m_categoryIndex =
            found != categories.end() ? found->second : (categories[category] = AddCategory(category, category));
    });
}
