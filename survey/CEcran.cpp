// CEcran: the Screen reader, the control lookup and the versioned record.
#include "survey/CEcran.h"

#include <memory>

#include "language/TextUtils.h"
#include "platform/CRuntimeClass.h"
#include "survey/ArchiveFields.h"
#include "survey/CElement.h"
#include "survey/CInternetOptions.h"
#include "survey/CMarkup.h"
#include "survey/CQuestionnaire.h"
#include "survey/XmlReading.h"

// Fills a screen and its controls from the survey XML or from a versioned archive, and writes the
// archive back. The XML path creates each control, lets it read itself and ties it to the screen;
// Serialize walks one field sequence for loading and storing alike, so the order of its calls is
// the record format. The record's version decides how the options travel: field by field before
// 501, as one property text from 501.
KET_IMPLEMENT_CREATABLE(CEcran, CObjet, 1)

CEcran::CEcran() : Options(std::make_unique<CInternetOptions>()) { Options->SetDefaultFlags(true); }

CEcran::~CEcran() { DeleteAll(Controls); }

bool CEcran::FindControl(int32_t id, CElement** control) const {
    for (CObject* ob : Controls) {
        // The cast skips entries that are not a CElement. When nothing matches, *control keeps the
        // value it had.
        auto* element = dynamic_cast<CElement*>(ob);
        if (element && element->ID == id) {
            *control = element;
            return true;
        }
    }
    return false;
}

void CEcran::LoadFromXml(CMarkup& xml) {
    IntoCurrentChild(xml, [&] {
        GetAttribInt(xml, u"ID", 0, &ID);
        GetAttribString(xml, u"Name", &Name);
        GetAttribInt(xml, u"BackCol", 0xFFFFFF, &BackCol);
        GetAttribInt(xml, u"ForeCol", 0, &ForeCol);
        GetAttribBool(xml, u"Deleted", false, &Deleted);
        GetAttribShort(xml, u"FormType", 0, &FormType);
        GetAttribString(xml, u"MaxForms", &MaxForms);
        GetAttribBool(xml, u"Auto", false, &Auto);
        CString io;
        ReadChildText(xml, u"IO", CString(), &io);
        Options->SetPropertyText(io);
        IntoChild(xml, u"Controls", [&] {
            // Each control enters its own element.
            while (xml.FindChildElem(u"Control")) {
                // The unique_ptr owns the control until its bare pointer goes to Controls, so an
                // exception while reading does not leak it.
                auto control = std::make_unique<CElement>();
                control->LoadFromXml(xml);
                control->Owner = this;
                Controls.Add(control.release());
            }
        });
    });
}

int32_t CEcran::StoredReference(int32_t reference) const {
    return Owner && reference != -1 ? Owner->ResourceIdAt(reference) : -1;
}

void CEcran::SerializeOptionBlock(CArchiveVersion& ar) {
    CInternetOptions& o = *Options;
    // One slot stands for all the use-default flags: storing writes IsBodyTag, and loading hands
    // the value to SetDefaultFlags.
    bool useDefaults = o.IsBodyTag;
    // Keeps a slot of the old record: stored as an empty text, read and thrown away on loading.
    // Without it the fields behind it would shift.
    CString dropped;
    SerializeFields(ar, o.IsPreviousButton, o.IsPauseButton, AuxFlag4, useDefaults, o.Header, o.Footer,
                    o.PreviousBitmap, o.PauseBitmap, o.NextBitmap, o.BetweenButtons, dropped, o.NextProperties,
                    o.PauseProperties, o.PreviousProperties, o.BeforeButtons, o.AfterButtons, o.HeaderCol,
                    o.HeaderColText, o.HeaderColTD, o.DefaultTD);
    if (ar.IsLoading()) {
        AuxFlag3 = o.IsPreviousButton;
        o.SetDefaultFlags(useDefaults);
        o.Errors = true;
    }
}

void CEcran::Serialize(CArchiveVersion& ar) {
    const bool storing = ar.IsStoring();
    // The references go through locals, so that storing writes the table entry and leaves the
    // index held in memory as it is.
    int32_t reference1 = storing ? StoredReference(Reference1) : 0;
    SerializeFields(ar, ID, Name, BackCol, ForeCol, reference1, AuxShort1, FormType);
    if (ar.AtLeast(503)) {
        SerializeFields(ar, MaxForms);
    } else {
        // Older records hold the number itself.
        int maxForms = 0;
        // A text that is not a number is stored as 0; "12" is stored as 12 and loads as "12"
        // again.
        if (storing && !ParseInt(MaxForms.view(), &maxForms)) maxForms = 0;
        int32_t stored = maxForms;
        SerializeFields(ar, stored);
        if (!storing) MaxForms.Format(u"%d", stored);
    }
    int32_t reference2 = storing ? StoredReference(Reference2) : 0;
    SerializeFields(ar, Deleted, AuxText1, AuxFlag1, AuxFlag2, AuxShort2, AuxShort3, AuxShort4, AuxInt1, reference2,
                    AuxShort5);
    if (!storing) {
        Reference1 = reference1;
        Reference2 = reference2;
    }
    // A version 405 record, for instance, has this block and the three flags of 403, but no
    // GroupIndex, options text or Auto.
    if (!ar.AtLeast(501)) {
        SerializeOptionBlock(ar);
        if (ar.AtLeast(403)) {
            bool flow = Options->PageLayout == CInternetOptions::PageFlow;
            SerializeFields(ar, flow, Options->TableTag, Options->BodyTag);
            // The old record knows two layouts only: whatever is not PageFlow is stored as false
            // and loads as PageNoFlow.
            if (!storing) Options->PageLayout = flow ? CInternetOptions::PageFlow : CInternetOptions::PageNoFlow;
        }
    }
    if (ar.AtLeast(410)) SerializeFields(ar, GroupIndex);
    if (ar.AtLeast(501)) {
        CString options = storing ? Options->GetPropertyText() : CString();
        SerializeFields(ar, AuxFlag3, AuxFlag4, options);
        if (!storing) Options->SetPropertyText(options);
    }
    if (ar.AtLeast(503)) SerializeFields(ar, Auto);
    ar.SerializeArray(Controls, RuntimeClassOf<CElement>());
}
