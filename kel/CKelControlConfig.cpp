// CKelControl: the Config.xml readers, current and legacy form. Children are
// looked for in a fixed forward order, so one placed before an earlier-listed
// sibling is not seen.
#include <memory>

#include "kel/CKelControl.h"
#include "survey/CMarkup.h"
#include "survey/XmlReading.h"

namespace {

// Appends a new object to an owned array and gives it to the caller to fill.
template <class T>
T& Append(std::vector<T*>& objects) {
    // The unique_ptr frees the object if push_back throws. The returned reference stays good while
    // the array grows, because the array holds pointers and the object itself does not move.
    auto ob = std::make_unique<T>();
    objects.push_back(ob.get());
    return *ob.release();
}

CString Attrib(const CMarkup& xml, const char16_t* name) { return xml.GetAttrib(name); }

bool BoolAttrib(const CMarkup& xml, const char16_t* name, bool defaultValue) {
    return ParseXmlBool(xml.GetAttrib(name), defaultValue);
}

CString ChildText(CMarkup& xml, const char16_t* name) {
    CString text;
    ReadChildText(xml, name, CString(), &text);
    return text;
}

void ReadDateChild(CMarkup& xml, COleDateTime& date) { date.ParseDateTime(ChildText(xml, u"date")); }

// Calls `read` inside every child `name` of the main element that follows the
// last child found, in order.
template <class Read>
void ForEachChild(CMarkup& xml, const char16_t* name, Read read) {
    // Each search goes on from the child found last, which is what ends the loop. `read` must
    // leave the reader at the depth where it got it, or OutOfElem would return to the wrong
    // element.
    while (xml.FindChildElem(name)) {
        xml.IntoElem();
        read();
        xml.OutOfElem();
    }
}

// Calls `read` inside the next child `name`, when there is one.
template <class Read>
void IntoChild(CMarkup& xml, const char16_t* name, Read read) {
    if (!xml.FindChildElem(name)) return;
    xml.IntoElem();
    read();
    xml.OutOfElem();
}

} // namespace

bool CKelControl::ReadConfig(const CString& text) {
    // Done before parsing, so even a rejected text leaves the package without its earlier
    // properties.
    CObjet::DeleteAll(m_properties);
    CMarkup xml;
    if (!xml.SetDoc(text) || !xml.FindElem(u"control")) return false;
    // A missing or empty version attribute on "control" marks the legacy form, which has its own
    // element names and order.
    if (xml.GetAttrib(u"version").IsEmpty()) return ReadLegacyConfig(xml);

    IntoChild(xml, u"info", [&] { ReadInfo(xml); });
    // Set before the outputs are read, because ReadOutputs takes -1 to mean that no default has
    // been found yet. It stays -1 when there is no "outputs" element.
    m_defaultOutput = -1;
    IntoChild(xml, u"outputs", [&] { ReadOutputs(xml); });
    IntoChild(xml, u"properties", [&] {
        ForEachChild(xml, u"category", [&] {
            // The category is added first so that its index can be given to the properties inside
            // it; one without properties still takes up an index.
            ReadProperties(xml, AddCategory(Attrib(xml, u"id"), Attrib(xml, u"name")));
        });
        // Properties after the last category, directly under "properties".
        ReadProperties(xml, -1);
    });
    return true;
}

void CKelControl::ReadInfo(CMarkup& xml) {
    m_name = ChildText(xml, u"name");
    ChildText(xml, u"guid"); // read for its place in the order only
    ReadVersionChild(xml, &m_version);
    ReadDateChild(xml, m_date);
    m_author = ChildText(xml, u"author");
    m_company = ChildText(xml, u"company");
    m_category = ChildText(xml, u"category");
    ReadShowControlChild(xml, &m_showControl);
    IntoChild(xml, u"constraints", [&] {
        ForEachChild(xml, u"constraint", [&] {
            // The "on" attribute picks the reader, so constraints may come in any order, and a
            // later one of the same kind overwrites the earlier. Other values are passed over.
            const CString on = Attrib(xml, u"on");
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
    // Read while "outputs" is still the main element; inside the loop the same call would look at
    // an "output".
    const CString defaultId = Attrib(xml, u"defaultOutput");
    ForEachChild(xml, u"output", [&] {
        CKelControlOutput& output = Append(m_outputs);
        ReadOutput(xml, output);
        // No stop at the first match: if two outputs share the default id, the later one wins.
        if (output.m_id == defaultId) m_defaultOutput = static_cast<int32_t>(m_outputs.size()) - 1;
    });
    // Without a match the last output becomes the default: for outputs A, B and C, "B" gives 1 and
    // an unknown id gives 2. With no outputs the sum is 0 - 1, which keeps -1 for none.
    if (m_defaultOutput == -1) m_defaultOutput = static_cast<int32_t>(m_outputs.size()) - 1;
}

void CKelControl::ReadOutput(CMarkup& xml, CKelControlOutput& output) {
    output.m_id = Attrib(xml, u"id");
    output.m_defaultGeneration = BoolAttrib(xml, u"defaultGeneration", false);
    output.m_description = ChildText(xml, u"description");
    output.m_condition = ChildText(xml, u"condition");
    ForEachChild(xml, u"content", [&] { ReadContent(xml, Append(output.m_contents)); });
}

void CKelControl::ReadContent(CMarkup& xml, CKelControlContent& content) {
    content.m_fileName = Attrib(xml, u"fileName");
    // The mode decides later which folder the file is looked up in and which text map it goes to.
    content.m_mode = KelNumberOfName(KelResourceModeName, Attrib(xml, u"mode"), kelModeDynamic);
    content.m_position = KelNumberOfName(KelContentPositionName, Attrib(xml, u"position"), kelPositionPlaceholder);
    content.m_type = KelNumberOfName(KelContentTypeName, Attrib(xml, u"type"), kelContentText);
    content.m_yield = ChildText(xml, u"yield");
    ForEachChild(xml, u"attribute", [&] {
        const CString name = Attrib(xml, u"name");
        // A name repeated in another case replaces the value, but the map keeps the spelling that
        // came first.
        content.m_attributes[name] = ChildText(xml, u"value");
    });
}

void CKelControl::ReadProperties(CMarkup& xml, int categoryIndex) {
    ForEachChild(xml, u"property", [&] {
        // The lambda holds categoryIndex by reference, so the default category is made at the
        // first property only and reused after it. With two categories already read, -1 becomes 2
        // and the following properties get 2 as well. Without loose properties no default category
        // appears.
        if (categoryIndex < 0) categoryIndex = AddCategory(u"Default", u"default");
        CKelControlProperty& property = Append(m_properties);
        property.m_categoryIndex = categoryIndex;
        ReadProperty(xml, property);
    });
}

void CKelControl::ReadProperty(CMarkup& xml, CKelControlProperty& property) {
    // "xsi:type" and "require" are not kept.
    property.m_id = Attrib(xml, u"id");
    property.m_name = Attrib(xml, u"name");
    property.m_visible = BoolAttrib(xml, u"visible", true);
    property.m_type = KelNumberOfName(KelPropertyTypeName, Attrib(xml, u"type"), kelPropertyString);
    property.m_description = ChildText(xml, u"description");
    property.m_value = ChildText(xml, u"value");
    // Looked for after description and value, so options placed before either of them are not
    // seen.
    IntoChild(xml, u"options", [&] {
        ForEachChild(xml, u"option", [&] { property.AddOption(Attrib(xml, u"text"), Attrib(xml, u"value")); });
    });
}

// Sets all six flags, so an attribute left out turns its flag off. This matters for
// m_applyToChapter, which starts as true and keeps that only when this reader is not called.
void CKelControl::ReadQuestionKinds(CMarkup& xml) {
    m_applyToChapter = BoolAttrib(xml, u"chapter", false);
    m_applyToSingle = BoolAttrib(xml, u"single", false);
    m_applyToMultiple = BoolAttrib(xml, u"multiple", false);
    m_applyToNumeric = BoolAttrib(xml, u"numeric", false);
    m_applyToOpen = BoolAttrib(xml, u"open", false);
    m_applyToDate = BoolAttrib(xml, u"date", false);
}

// As with the question kinds, a missing attribute clears its flag, including m_childOfLabel, which
// starts as true.
void CKelControl::ReadControlKinds(CMarkup& xml) {
    m_childOfEdit = BoolAttrib(xml, u"edit", false);
    m_childOfBlock = BoolAttrib(xml, u"block", false);
    m_childOfLabel = BoolAttrib(xml, u"label", false);
    m_childOfSemiOpen = BoolAttrib(xml, u"semiopen", false);
    m_childOfCheck = BoolAttrib(xml, u"check", false);
}

void CKelControl::ReadDefaultSize(CMarkup& xml) {
    GetAttribInt(xml, u"width", 0, &m_defaultWidth);
    GetAttribInt(xml, u"height", 0, &m_defaultHeight);
}

// Both parts are optional and nothing here fails, so a bare legacy "control" is accepted with the
// fields as they were. No outputs are read in this form, and m_defaultOutput is not touched.
bool CKelControl::ReadLegacyConfig(CMarkup& xml) {
    IntoChild(xml, u"info", [&] { ReadLegacyInfo(xml); });
    IntoChild(xml, u"variables", [&] { ReadVariables(xml); });
    return true;
}

void CKelControl::ReadLegacyInfo(CMarkup& xml) {
    m_name = ChildText(xml, u"name");
    m_legacyId = ChildText(xml, u"id");
    m_author = ChildText(xml, u"author");
    ReadVersionChild(xml, &m_version);
    ReadDateChild(xml, m_date);
    m_category = ChildText(xml, u"category");
    ReadShowControlChild(xml, &m_showControl);
    // A second "applyto" replaces what the first one set.
    for (int pass = 0; pass < 2; ++pass) {
        // With a single "applyto" the second pass finds nothing and the flags of the first stay.
        IntoChild(xml, u"applyto", [&] { ReadQuestionKinds(xml); });
    }
    IntoChild(xml, u"childof", [&] { ReadControlKinds(xml); });
    IntoChild(xml, u"default", [&] { ReadDefaultSize(xml); });
}

void CKelControl::ReadVariables(CMarkup& xml) {
    // The place in this array is stored as the property's type, so the order must agree with the
    // property type numbers and the loop bound below with the length.
    static const char16_t* const kLegacyTypes[] = {u"String", u"Number", u"Colour", u"Boolean"};
    std::map<CString, int> categories; // made by this reader, by exact text
    ForEachChild(xml, u"variable", [&] {
        CKelControlProperty& property = Append(m_properties);
        property.m_id = Attrib(xml, u"name");
        // The legacy form has one name for both uses; as the id it is what FindProperty compares.
        property.m_name = property.m_id;
        property.m_visible = BoolAttrib(xml, u"visible", true);
        const CString type = ChildText(xml, u"type");
        // Set before the search, so a type text that matches none of the four names stays a
        // string.
        property.m_type = kelPropertyString;
        for (int i = 0; i < 4; ++i)
            if (type.CompareNoCase(kLegacyTypes[i]) == 0) property.m_type = i;
        property.m_value = ChildText(xml, u"value");
        const CString category = ChildText(xml, u"category");
        const auto found = categories.find(category);
        // A category text seen for the first time adds a category and remembers its index.
        // Starting with no categories, variables in "A", "B" and "A" get 0, 1 and 0.
        property.m_categoryIndex =
            found != categories.end() ? found->second : (categories[category] = AddCategory(category, category));
    });
}
