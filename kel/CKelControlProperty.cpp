// CKelControlProperty: its option lists.
#include "kel/CKelControlProperty.h"

// Builds the option lists by appending text and value together, which keeps their indexes aligned.
CKelControlProperty::~CKelControlProperty() = default;

void CKelControlProperty::AddOption(const CString& text, const CString& value) {
    m_optionTexts.push_back(text);
    m_optionValues.push_back(value);
}
