// CInternetOptions: the group table behind the property-list text, the XML
// reader and the versioned record.
#include "survey/CInternetOptions.h"

#include <initializer_list>
#include <variant>

#include "platform/CArchiveException.h"
#include "platform/Format.h"
#include "survey/ArchiveFields.h"
#include "survey/CArchiveVersion.h"
#include "survey/CMarkup.h"
#include "survey/CPropertyList.h"
#include "survey/XmlReading.h"

namespace {

using O = CInternetOptions;

// HtmlType: an int32 that only ever holds a 16-bit value.
struct Narrow {
    // The wrapper gives the variant a type distinct from a plain int32_t member, so that
    // std::visit picks the range-checked overload for this field.
    int32_t O::*field;
};
using Field = std::variant<CString O::*, int16_t O::*, int32_t O::*, bool O::*, Narrow>;

// One value of the property text: its key and the member it is written from and read into.
struct Key {
    const char16_t* name;
    Field field;
};

// The marker and the flag have opposite senses: marker 1 in the text means the group has its own
// values, while a true flag means it uses the defaults. A group added here is picked up by
// SetDefaultFlags, GetPropertyText and SetPropertyText, but the XML reader and the record name
// their fields themselves and need their own change.
struct Group {
    const char16_t* marker;
    bool O::*useDefaults;
    std::initializer_list<Key> keys;
};

// In the order the groups are written and read; each value key names its field.
const Group kGroups[] = {
    {u"IsHtmlTag", &O::IsHtmlTag, {{u"HtmlTag", &O::HtmlTag}}},
    {u"IsHtmlType", &O::IsHtmlType, {{u"HtmlType", Narrow{&O::HtmlType}}}},
    {u"IsHead", &O::IsHead, {{u"HeadTag", &O::HeadTag}}},
    {u"IsBodyTag", &O::IsBodyTag, {{u"BodyTag", &O::BodyTag}}},
    {u"IsHeader", &O::IsHeader, {{u"Header", &O::Header}}},
    {u"IsFooter", &O::IsFooter, {{u"Footer", &O::Footer}}},
    {u"IsBeforeContent", &O::IsBeforeContent, {{u"BeforeContent", &O::BeforeContent}}},
    {u"IsAfterContent", &O::IsAfterContent, {{u"AfterContent", &O::AfterContent}}},
    {u"ResPath", &O::ResPath, {{u"ResPathLive", &O::ResPathLive}, {u"ResPathTest", &O::ResPathTest}}},
    {u"HTMLGeneration",
     &O::HTMLGeneration,
     {{u"PageLayout", &O::PageLayout},
      {u"PageUnit", &O::PageUnit},
      {u"PageWidth", &O::PageWidth},
      {u"LeftMargin", &O::LeftMargin},
      {u"TopMargin", &O::TopMargin},
      {u"FlowTag", &O::FlowTag},
      {u"GenerateWidth", &O::GenerateWidth},
      {u"BackColor", &O::BackColor}}},
    {u"HTMLTable",
     &O::HTMLTable,
     {{u"TableTag", &O::TableTag},
      {u"HeaderCol", &O::HeaderCol},
      {u"HeaderColText", &O::HeaderColText},
      {u"HeaderColTD", &O::HeaderColTD},
      {u"DefaultTD", &O::DefaultTD}}},
    {u"PreviousButton",
     &O::PreviousButton,
     {{u"IsPreviousButton", &O::IsPreviousButton},
      {u"PreviousBitmap", &O::PreviousBitmap},
      {u"PreviousProperties", &O::PreviousProperties}}},
    {u"PauseButton",
     &O::PauseButton,
     {{u"IsPauseButton", &O::IsPauseButton},
      {u"PauseBitmap", &O::PauseBitmap},
      {u"PauseProperties", &O::PauseProperties}}},
    {u"NextButton", &O::NextButton, {{u"NextBitmap", &O::NextBitmap}, {u"NextProperties", &O::NextProperties}}},
    {u"ButtonSettings",
     &O::ButtonSettings,
     {{u"BeforeButtons", &O::BeforeButtons},
      {u"BetweenButtons", &O::BetweenButtons},
      {u"AfterButtons", &O::AfterButtons},
      {u"ButtonsPosition", &O::ButtonsPosition},
      {u"ButtonsOffsetX", &O::ButtonsOffsetX},
      {u"ButtonsOffsetY", &O::ButtonsOffsetY}}},
    {u"Errors",
     &O::Errors,
     {{u"ErrorDisplay", &O::ErrorDisplay},
      {u"ErrorBefore", &O::ErrorBefore},
      {u"ErrorBetween", &O::ErrorBetween},
      {u"ErrorAfter", &O::ErrorAfter},
      {u"ErrorFixed", &O::ErrorFixed},
      {u"ErrorProportional", &O::ErrorProportional}}},
    {u"ErrorControl",
     &O::ErrorControl,
     {{u"ErrorControlTR", &O::ErrorControlTR},
      {u"ErrorControlTD", &O::ErrorControlTD},
      {u"ErrorControlBefore", &O::ErrorControlBefore},
      {u"ErrorControlAfter", &O::ErrorControlAfter},
      {u"ErrorControlInControl", &O::ErrorControlInControl}}},
    {u"Javascript",
     &O::Javascript,
     {{u"JSGenerate", &O::JSGenerate},
      {u"JSVersion", &O::JSVersion},
      {u"JSValidation", &O::JSValidation},
      {u"JSOnTheFly", &O::JSOnTheFly},
      {u"JSValidationLayer", &O::JSValidationLayer},
      {u"LSErrorFromQes", &O::LSErrorFromQes},
      {u"JSLive", &O::JSLive},
      {u"JSTest", &O::JSTest},
      {u"LiveRouting", &O::LiveRouting}}},
    {u"Skin", &O::Skin, {{u"ResponseSkin", &O::ResponseSkin}}},
};

// std::visit picks the overload by the member's type, so a field whose type changes also changes
// its text form. Booleans are written as 1 or 0.
struct ValueWriter {
    const O& o;
    CString operator()(CString O::*f) const { return o.*f; }
    CString operator()(int16_t O::*f) const { return FormatText(u"%d", int(o.*f)); }
    CString operator()(int32_t O::*f) const { return FormatText(u"%d", o.*f); }
    CString operator()(bool O::*f) const { return CString(o.*f ? u"1" : u"0"); }
    CString operator()(Narrow n) const { return FormatText(u"%d", o.*n.field); }
};

// A text key always sets its field; a number keeps its field unless it parses.
struct ValueReader {
    O& o;
    const CPropertyList& list;
    const CString& name;
    void operator()(CString O::*f) const { list.GetValue(name, &(o.*f)); }
    void operator()(int16_t O::*f) const { list.GetShort(name, &(o.*f)); }
    void operator()(int32_t O::*f) const { list.GetLong(name, &(o.*f)); }
    void operator()(bool O::*f) const { list.GetBool(name, &(o.*f)); }
    void operator()(Narrow n) const {
        // Unlike the other numbers, this field does not keep its old value when the key is missing
        // or unreadable: it becomes 0. A value of 70000 parses but exceeds the 16-bit range, so it
        // also gives 0.
        int32_t value = 0;
        if (!list.GetLong(name, &value) || value < INT16_MIN || value > INT16_MAX) value = 0;
        o.*n.field = value;
    }
};

// Pairs a child element's name with the text member it fills; the XML names differ from the
// property-text keys.
struct ChildText {
    const char16_t* name;
    CString O::*field;
};

// Each named child's text, or the empty text when it is missing.
void ReadChildTexts(CMarkup& xml, O& o, std::initializer_list<ChildText> children) {
    const CString none;
    for (const ChildText& c : children) ReadChildText(xml, c.name, none, &(o.*c.field));
}

} // namespace

// All use-default flags start false, so a new object counts every group as its own and
// GetPropertyText writes them all.
CInternetOptions::CInternetOptions()
    : JSLive(u"../Scripts/"), ScriptTypeAttribute(FormatAttribute(u"type", u"text/javascript")) {}

// The leading space lets the result be appended directly after a tag name or another attribute.
CString CInternetOptions::FormatAttribute(const CString& name, const CString& value) {
    return FormatText(u" %s=\"%s\"", name, value);
}

void CInternetOptions::SetDefaultFlags(bool useDefaults) {
    for (const Group& g : kGroups) this->*g.useDefaults = useDefaults;
}

// The text carries only what the group table lists. ID, Name, the exit texts, Cookies, Duration
// and StoreQuota belong to no group and are lost if the options are passed on as text alone.
CString CInternetOptions::GetPropertyText() const {
    CPropertyList list;
    const CString one(u"1");
    for (const Group& g : kGroups) {
        if (this->*g.useDefaults) continue;
        list.SetValue(g.marker, one);
        for (const Key& k : g.keys) list.SetValue(k.name, std::visit(ValueWriter{*this}, k.field));
    }
    return list.GetText();
}

void CInternetOptions::SetPropertyText(const CString& text) {
    CPropertyList list;
    list.SetText(text);
    for (const Group& g : kGroups) {
        // The marker must read as exactly 1. A missing or unreadable marker, or a value such as 2,
        // sets the flag, and the group's value keys are then ignored even if the text contains
        // them.
        int32_t marker = 0;
        const bool own = list.GetLong(g.marker, &marker) && marker == 1;
        this->*g.useDefaults = !own;
        // The values stay as they were, so a group that goes back to the defaults still holds its
        // earlier contents behind the set flag.
        if (!own) continue;
        for (const Key& k : g.keys) {
            const CString name(k.name);
            std::visit(ValueReader{*this, list, name}, k.field);
        }
    }
}

void CInternetOptions::LoadFromXml(CMarkup& xml) {
    IntoChild(xml, u"InternetOptions", [&] { ReadOptionsElement(xml); });
}

// Attributes are read with the default given in each call, which replaces any earlier value. The
// use-default flags are not touched here, nor are PauseBitmap, PauseProperties and LSErrorFromQes,
// which have no XML source.
void CInternetOptions::ReadOptionsElement(CMarkup& xml) {
    GetAttribInt(xml, u"ID", 0, &ID);
    GetAttribString(xml, u"Name", &Name);
    GetAttribBool(xml, u"Cookies", false, &Cookies);
    GetAttribInt(xml, u"Duration", 0, &Duration);
    GetAttribBool(xml, u"StoreQuota", true, &StoreQuota);
    // No attribute supplies this value and the member starts as true, so it has to be cleared
    // here: options read from XML have no pause button.
    IsPauseButton = false;

    IntoChild(xml, u"Buttons", [&] {
        GetAttribBool(xml, u"Prev", true, &IsPreviousButton);
        GetAttribShort(xml, u"Pos", 1, &ButtonsPosition);
        GetAttribInt(xml, u"OffsetX", 0, &ButtonsOffsetX);
        GetAttribInt(xml, u"OffsetY", 0, &ButtonsOffsetY);
        ReadChildTexts(xml, *this,
                       {{u"PrevBmp", &O::PreviousBitmap},
                        {u"NextBmp", &O::NextBitmap},
                        {u"Between", &O::BetweenButtons},
                        {u"PrevProp", &O::PreviousProperties},
                        {u"NextProp", &O::NextProperties},
                        {u"Before", &O::BeforeButtons},
                        {u"After", &O::AfterButtons}});
    });
    IntoChild(xml, u"Page", [&] {
        GetAttribShort(xml, u"Layout", 0, &PageLayout);
        GetAttribShort(xml, u"Unit", 0, &PageUnit);
        GetAttribInt(xml, u"Width", 640, &PageWidth);
        GetAttribInt(xml, u"MargX", 0, &LeftMargin);
        GetAttribInt(xml, u"MargY", 0, &TopMargin);
        GetAttribShort(xml, u"Flow", 0, &FlowTag);
        GetAttribBool(xml, u"GenWidth", true, &GenerateWidth);
        GetAttribBool(xml, u"GenCol", true, &BackColor);
        // GetAttribShort fills an int16_t while the member is an int32_t, so the value passes
        // through a local. This also keeps the member within its 16-bit range.
        int16_t htmlType;
        GetAttribShort(xml, u"HtmlType", 1, &htmlType);
        HtmlType = htmlType;
        ReadChildTexts(xml, *this,
                       {{u"Header", &O::Header},
                        {u"Footer", &O::Footer},
                        {u"Body", &O::BodyTag},
                        {u"Html", &O::HtmlTag},
                        {u"Head", &O::HeadTag},
                        {u"BeforeCont", &O::BeforeContent},
                        {u"AfterCont", &O::AfterContent}});
    });
    // This one element feeds two groups of the table, Errors and ErrorControl.
    IntoChild(xml, u"Errors", [&] {
        GetAttribShort(xml, u"Display", 1, &ErrorDisplay);
        GetAttribShort(xml, u"FShift", 0, &ErrorFixed);
        GetAttribShort(xml, u"PShift", 18, &ErrorProportional);
        ReadChildTexts(xml, *this,
                       {{u"Before", &O::ErrorBefore},
                        {u"Between", &O::ErrorBetween},
                        {u"After", &O::ErrorAfter},
                        {u"CtrlTR", &O::ErrorControlTR},
                        {u"CtrlTD", &O::ErrorControlTD},
                        {u"CtrlBefore", &O::ErrorControlBefore},
                        {u"CtrlAfter", &O::ErrorControlAfter},
                        {u"CtrlInCtrl", &O::ErrorControlInControl}});
    });
    IntoChild(xml, u"Table", [&] {
        GetAttribBool(xml, u"HdrCol", false, &HeaderCol);
        ReadChildTexts(xml, *this,
                       {{u"TblTag", &O::TableTag},
                        {u"HdrColTxt", &O::HeaderColText},
                        {u"HdrColTd", &O::HeaderColTD},
                        {u"DefTd", &O::DefaultTD}});
    });
    // Besides the script settings, this element holds the resource paths and the skin, which are
    // the separate groups ResPath and Skin in the property text.
    IntoChild(xml, u"JavaScript", [&] {
        GetAttribBool(xml, u"Script", true, &JSGenerate);
        GetAttribString(xml, u"Version", &JSVersion);
        GetAttribShort(xml, u"Validation", 1, &JSValidation);
        GetAttribBool(xml, u"FlyVal", false, &JSOnTheFly);
        GetAttribBool(xml, u"ValLayer", true, &JSValidationLayer);
        GetAttribBool(xml, u"LiveRouting", true, &LiveRouting);
        // "RestTestPath" is the name the authoring tool writes.
        ReadChildTexts(xml, *this,
                       {{u"LivePath", &O::JSLive},
                        {u"TestPath", &O::JSTest},
                        {u"ResLivePath", &O::ResPathLive},
                        {u"RestTestPath", &O::ResPathTest},
                        {u"Skin", &O::ResponseSkin}});
    });
    IntoChild(xml, u"Exit", [&] {
        ReadChildTexts(xml, *this,
                       {{u"Final", &O::ExitFinal},
                        {u"Pause", &O::ExitPause},
                        {u"Offline", &O::ExitOffline},
                        {u"Completed", &O::ExitCompleted},
                        {u"Error", &O::ExitError},
                        {u"OutOfQuota", &O::ExitOutOfQuota},
                        {u"ScreenOut", &O::ExitScreenOut}});
    });
}

// The same field lists serve storing and loading, so their order and types are the record format.
// A new field needs a new version test at the end, since inserting it earlier would shift
// everything read after it. None of the use-default flags is part of the record.
void CInternetOptions::Serialize(CArchiveVersion& ar) {
    const bool storing = ar.IsStoring();
    SerializeFields(ar, ID, Name, PreviousBitmap, NextBitmap, PauseBitmap, BetweenButtons, Header, Footer, BodyTag);
    if (!ar.AtLeast(501)) {
        // Older records kept only whether the page flows.
        bool flow = PageLayout == PageFlow;
        SerializeFields(ar, flow);
        // Layouts other than PageFlow collapse into one: a PageLayout of 1 stored in version 500
        // is saved as false and loads as 2.
        if (!storing) PageLayout = flow ? PageFlow : PageNoFlow;
    }
    SerializeFields(ar, TableTag, HeaderCol, HeaderColText, HeaderColTD, DefaultTD, IsPreviousButton, IsPauseButton,
                    ErrorBefore, ErrorBetween, ErrorAfter, AfterButtons, BeforeButtons, NextProperties,
                    PauseProperties, PreviousProperties);
    // PageLayout is stored in full from this version on, at this place in the list and not where
    // the older flag stood.
    if (ar.AtLeast(501)) {
        SerializeFields(ar, ButtonsPosition, ButtonsOffsetX, ButtonsOffsetY, ErrorDisplay, ErrorFixed,
                        ErrorProportional, ErrorControlTR, ErrorControlTD, ErrorControlBefore, ErrorControlAfter,
                        ErrorControlInControl, PageLayout, PageUnit, PageWidth, LeftMargin, TopMargin, FlowTag,
                        GenerateWidth, BackColor, JSGenerate, JSValidation, JSOnTheFly, JSValidationLayer,
                        LSErrorFromQes, JSLive, JSTest, ResPathLive, ResPathTest, ExitFinal, ExitPause, ExitOffline,
                        ExitCompleted, ExitError, ExitOutOfQuota, Cookies, Duration, StoreQuota);
    } else if (!storing) {
        // For an older record just these two fields are set, and script generation is switched off
        // although a new object has it on. The other fields of the block above keep the values
        // they had before loading.
        ButtonsPosition = 1;
        JSGenerate = false;
    }
    if (ar.AtLeast(502)) SerializeFields(ar, JSVersion, ResponseSkin, HtmlTag);
    if (!ar.AtLeast(503)) {
        // A record without this field means 0, not the 1 that a new object starts with.
        // LiveRouting, HeadTag and the later texts keep their current values.
        if (!storing) HtmlType = 0;
        return;
    }
    // The record holds 16 bits for the type and one byte for the routing flag, so both pass
    // through locals of exactly those widths in either direction.
    int16_t htmlType = static_cast<int16_t>(HtmlType);
    uint8_t liveRouting = LiveRouting ? 1 : 0;
    SerializeFields(ar, htmlType, liveRouting, HeadTag, ExitScreenOut);
    if (storing) {
        SerializeFields(ar, BeforeContent, AfterContent);
        return;
    }
    // Only 0 and 1 are accepted from a record; a stored 5 loads as 0. The XML and property-text
    // readers allow the whole 16-bit range.
    HtmlType = htmlType == 0 || htmlType == 1 ? htmlType : 0;
    LiveRouting = liveRouting != 0;
    // Records written before the last two texts end here.
    CString before, after;
    // Both texts are read into locals first, so a record that ends after the first one changes
    // neither member.
    try {
        SerializeFields(ar, before, after);
    } catch (const CArchiveException& e) {
        // Only the end of the data marks an older record. Every other archive error goes on to the
        // caller, and on an early end both members keep their previous values while all fields
        // read before stay loaded.
        if (e.m_cause != CArchiveException::endOfFile) throw;
        return;
    }
    BeforeContent = std::move(before);
    AfterContent = std::move(after);
}
