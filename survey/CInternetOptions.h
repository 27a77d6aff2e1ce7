// CInternetOptions: the options for a survey's web pages, in nineteen groups
// with a use-default flag each; read from XML, a property-list text or a record.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "survey/CObjet.h"

class CMarkup;

class CInternetOptions : public CObjet {
public:
    // PageLayout. Records older than 501 keep only whether the page flows.
    enum PageLayoutKind : int16_t {
        PageFlow = 0,   // the page flows
        PageNoFlow = 2, // what such a record loads when the page does not flow
    };

    CInternetOptions();

    // All nineteen use-default flags at once.
    void SetDefaultFlags(bool useDefaults);
    // Only the groups whose flag is clear, each marked with "1"; keys in name order.
    CString GetPropertyText() const;
    // Each group's flag is clear exactly when its marker reads as 1; only then
    // are its values read. An empty text sets every flag and changes no value.
    void SetPropertyText(const CString& text);
    // The InternetOptions child of the main element, when there is one.
    void LoadFromXml(CMarkup& xml);

    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    // " name=\"value\"".
    static CString FormatAttribute(const CString& name, const CString& value);

    int32_t ID = 0;
    CString Name;
    // Use-default flags: a set flag means the group's values are not this set's own.
    bool IsHtmlTag = false;
    bool IsBodyTag = false;
    bool IsHeader = false;
    bool IsFooter = false;
    bool IsHtmlType = false;
    bool IsHead = false;
    bool IsBeforeContent = false;
    bool IsAfterContent = false;
    CString HtmlTag;
    CString BodyTag;
    CString Header;
    CString Footer;
    CString BeforeContent;
    CString AfterContent;
    bool ResPath = false;
    CString ResPathLive;
    CString ResPathTest;
    bool HTMLGeneration = false;
    int16_t PageLayout = 0;
    int16_t PageUnit = 0;
    int32_t PageWidth = 640;
    int32_t LeftMargin = 0;
    int32_t TopMargin = 0;
    int16_t FlowTag = 0;
    bool GenerateWidth = true;
    bool BackColor = true;
    bool HTMLTable = false;
    CString TableTag;
    bool HeaderCol = false;
    CString HeaderColText;
    CString HeaderColTD;
    CString DefaultTD;
    bool PreviousButton = false;
    bool IsPreviousButton = true;
    CString PreviousBitmap;
    CString PreviousProperties;
    bool PauseButton = false;
    bool IsPauseButton = true;
    CString PauseProperties;
    CString PauseBitmap;
    bool NextButton = false;
    CString NextBitmap;
    CString NextProperties;
    bool ButtonSettings = false;
    CString BeforeButtons;
    CString BetweenButtons;
    CString AfterButtons;
    int16_t ButtonsPosition = 1;
    int32_t ButtonsOffsetX = 0;
    int32_t ButtonsOffsetY = 0;
    bool Errors = false;
    int16_t ErrorDisplay = 1;
    CString ErrorBefore;
    CString ErrorBetween;
    CString ErrorAfter;
    int16_t ErrorFixed = 0;
    int16_t ErrorProportional = 18;
    bool ErrorControl = false;
    CString ErrorControlTR;
    CString ErrorControlTD;
    CString ErrorControlBefore;
    CString ErrorControlAfter;
    CString ErrorControlInControl;
    bool Javascript = false;
    bool JSGenerate = true;
    CString JSVersion;
    int16_t JSValidation = 1;
    bool JSOnTheFly = false;
    bool JSValidationLayer = true;
    bool LSErrorFromQes = true;
    CString JSLive;
    CString JSTest;
    bool Skin = false;
    CString ResponseSkin;
    CString ExitFinal;
    CString ExitPause;
    CString ExitOffline;
    CString ExitCompleted;
    CString ExitError;
    CString ExitOutOfQuota;
    bool Cookies = false;
    int32_t Duration = 0;
    bool StoreQuota = true;
    CString ScriptTypeAttribute; // no operation reads it
    int32_t HtmlType = 1;        // a 16-bit value
    bool LiveRouting = true;
    CString HeadTag;
    CString ExitScreenOut;

private:
    // The main position is the InternetOptions element: its attributes and its groups.
    void ReadOptionsElement(CMarkup& xml);
};
