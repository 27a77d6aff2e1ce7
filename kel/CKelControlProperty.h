// CKelControlProperty: one typed package property with its default value and its options.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "survey/CObjet.h"

class CKelControlProperty : public CObjet {
public:
    CKelControlProperty() = default;
    CKelControlProperty(const CKelControlProperty&) = default;
    CKelControlProperty& operator=(const CKelControlProperty&) = delete;
    ~CKelControlProperty() override;

    void AddOption(const CString& text, const CString& value);

    CString m_id;   // the name scripts and the host's variables use
    CString m_name; // display name
    CString m_description;
    int32_t m_type = 0; // KelPropertyType
    bool m_visible = true;
    CString m_value; // default value
    // Parallel: one text and one value per option.
    std::vector<CString> m_optionTexts;
    std::vector<CString> m_optionValues;
    int32_t m_categoryIndex = -1;
};
