// CKelControlContent: its attribute lookup.
#include "kel/CKelControlContent.h"

CKelControlContent::~CKelControlContent() = default;

// An attribute present with an empty value gives the same result as a missing one.
CString CKelControlContent::GetAttribute(const CString& name) const {
    const auto it = m_attributes.find(name);
    return it != m_attributes.end() ? it->second : CString();
}
