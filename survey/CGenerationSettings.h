// CGenerationSettings: the generation settings of a screen group, thirteen
// property lists and an owned set of internet options, with reader and record.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/CString.h"
#include "survey/CObjet.h"
#include "survey/CPropertyList.h"

class CInternetOptions;
class CMarkup;

class CGenerationSettings : public CObjet {
    KET_DECLARE_CREATABLE(CGenerationSettings)
public:
    // Template holds InternetScreens 1, WindowsScreens 1 and ScreenScript true;
    // the options use the defaults of every group.
    CGenerationSettings();
    CGenerationSettings(const CGenerationSettings&) = delete;
    CGenerationSettings& operator=(const CGenerationSettings&) = delete;
    ~CGenerationSettings() override;

    void SetInternetScreens();
    void SetWindowsScreens();

    // The lists' children of the main element (a ScreenGroup), then IO into
    // the options. Every list is replaced, a missing child emptying it.
    void LoadFromXml(CMarkup& xml);

    // List and PropCombo travel as one text, PropCombo's names prefixed.
    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    int32_t ID = 0;
    bool AuxFlag = false;
    CString Name;
    CPropertyList Screen;
    CPropertyList Template;
    CPropertyList Question;
    CPropertyList Chapter;
    CPropertyList Response;
    CPropertyList Open;
    CPropertyList Numeric;
    CPropertyList Label;
    CPropertyList List;
    CPropertyList PropCombo; // filled only from the archive
    CPropertyList Item;
    CPropertyList Button;
    CPropertyList Blocks;
    const std::unique_ptr<CInternetOptions> Options;
    bool Flag = true;

private:
    CString MergedListText() const;
    void SplitListText(const CString& text);
};
