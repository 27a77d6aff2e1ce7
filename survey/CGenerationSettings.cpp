// CGenerationSettings: construction, the ScreenGroup children reader and the
// record with its List/PropCombo merge.
#include "survey/CGenerationSettings.h"

#include "platform/CStringArray.h"
#include "platform/Format.h"
#include "survey/ArchiveFields.h"
#include "survey/CArchiveVersion.h"
#include "survey/CInternetOptions.h"
#include "survey/CMarkup.h"
#include "survey/ModuleStrings.h"
#include "survey/XmlReading.h"

// Holds the settings of a screen group as property lists and one options object, and turns them
// into texts and back. LoadFromXml fills the lists from child elements, while Serialize writes
// each list as its property-list text. PropCombo has no text of its own: MergedListText adds it to
// List under a name prefix when storing, and SplitListText separates the two when loading. The
// options travel as property text too, through the same calls that serve the XML.
KET_IMPLEMENT_CREATABLE(CGenerationSettings, CObjet, 1)

namespace {

constexpr std::u16string_view kPropComboPrefix = u"PropCombo";

using G = CGenerationSettings;

// The children read into lists, in reading order.
constexpr struct {
    const char16_t* name;
    CPropertyList G::*list;
} kChildLists[] = {
    {u"Template", &G::Template}, {u"Screen", &G::Screen},   {u"Question", &G::Question}, {u"Chapter", &G::Chapter},
    {u"Response", &G::Response}, {u"Open", &G::Open},       {u"Numeric", &G::Numeric},   {u"Label", &G::Label},
    {u"List", &G::List},         {u"Item", &G::Item},       {u"Blocks", &G::Blocks},     {u"Button", &G::Button},
};

// Only 1 reads as true.
void SerializeStrictFlag(CArchiveVersion& ar, bool& flag) {
    int32_t value = flag ? 1 : 0;
    SerializeFields(ar, value);
    if (ar.IsLoading()) flag = value == 1;
}

void SerializeList(CArchiveVersion& ar, CPropertyList& list) {
    CString text = ar.IsStoring() ? list.GetText() : CString();
    SerializeFields(ar, text);
    if (ar.IsLoading()) list.SetText(text);
}

} // namespace

CGenerationSettings::CGenerationSettings()
    : Name(LoadModuleString(kGenerationSettingsNameString)), Options(std::make_unique<CInternetOptions>()) {
    Flag = false;
    SetInternetScreens();
    SetWindowsScreens();
    Template.SetValue(u"ScreenScript", u"true");
    // Puts every option group on its defaults, so the options' property text starts without any
    // key.
    Options->SetDefaultFlags(true);
}

CGenerationSettings::~CGenerationSettings() = default;

void CGenerationSettings::SetInternetScreens() {
    Flag = true;
    Template.SetValue(u"InternetScreens", FormatText(u"%d", 1));
}

void CGenerationSettings::SetWindowsScreens() {
    Flag = true;
    Template.SetValue(u"WindowsScreens", FormatText(u"%d", 1));
}

void CGenerationSettings::LoadFromXml(CMarkup& xml) {
    const CString none;
    CString text;
    for (const auto& child : kChildLists) {
        ReadChildText(xml, child.name, none, &text);
        (this->*child.list).SetText(text);
    }
    ReadChildText(xml, u"IO", none, &text);
    Options->SetPropertyText(text);
}

CString CGenerationSettings::MergedListText() const {
    CStringArray names, values, comboNames, comboValues;
    List.GetArrays(&names, &values);
    PropCombo.GetArrays(&comboNames, &comboValues);
    for (int i = 0; i < comboNames.GetSize(); ++i) {
        // The prefix is what tells the two lists apart later: a PropCombo key Width travels as
        // PropComboWidth, after List's own keys.
        names.Add(CString(kPropComboPrefix) + comboNames[i]);
        values.Add(comboValues[i]);
    }
    CPropertyList merged;
    merged.SetArrays(names, values);
    return merged.GetText();
}

void CGenerationSettings::SplitListText(const CString& text) {
    CPropertyList parsed(text);
    CStringArray names, values, comboNames, comboValues;
    parsed.GetArrays(&names, &values);
    // Goes backwards because RemoveAt shifts the entries behind it, and those have already been
    // visited. PropCombo is therefore filled in reverse: A, PropComboX, PropComboY leaves A in
    // List and gives Y, X.
    for (int i = names.GetSize() - 1; i >= 0; --i) {
        // The prefix is reserved: a key of List that began with it would come back in PropCombo.
        if (!names[i].view().starts_with(kPropComboPrefix)) continue;
        comboNames.Add(names[i].Mid(static_cast<int>(kPropComboPrefix.size())));
        comboValues.Add(values[i]);
        names.RemoveAt(i);
        values.RemoveAt(i);
    }
    List.SetArrays(names, values);
    PropCombo.SetArrays(comboNames, comboValues);
}

void CGenerationSettings::Serialize(CArchiveVersion& ar) {
    SerializeStrictFlag(ar, Flag);
    SerializeStrictFlag(ar, AuxFlag);
    SerializeFields(ar, ID, Name);
    // This order is the record's format and differs from the order of the members; changing it
    // would put texts into the wrong lists.
    for (CPropertyList* list : {&Template, &Screen, &Question, &Chapter, &Response, &Open, &Numeric, &Label})
        SerializeList(ar, *list);
    CString lists = ar.IsStoring() ? MergedListText() : CString();
    SerializeFields(ar, lists);
    if (ar.IsLoading()) SplitListText(lists);
    SerializeList(ar, Item);
    // Older records end here, and loading one leaves Blocks, Button and the options as they were.
    if (!ar.AtLeast(501)) return;
    SerializeList(ar, Blocks);
    SerializeList(ar, Button);
    CString options = ar.IsStoring() ? Options->GetPropertyText() : CString();
    SerializeFields(ar, options);
    if (ar.IsLoading()) Options->SetPropertyText(options);
}
