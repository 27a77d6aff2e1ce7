// CKelControlContent: one resource file of an output, with where and how it goes into the page.
#pragma once

#include <cstdint>
#include <map>

#include "platform/CString.h"
#include "survey/CObjet.h"

class CKelControlContent : public CObjet {
public:
    // Names compare without regard to case: a name given again in another case replaces the value.
    using AttributeMap = std::map<CString, CString, CStringNoCaseLess>;

    CKelControlContent() = default;
    CKelControlContent(const CKelControlContent&) = default;
    CKelControlContent& operator=(const CKelControlContent&) = delete;
    ~CKelControlContent() override;

    // The empty text when there is no attribute of that name.
    CString GetAttribute(const CString& name) const;
    CString GetYield() const { return m_yield; }

    CString m_fileName;
    int32_t m_mode = 0;     // KelResourceMode
    int32_t m_position = 2; // KelContentPosition
    int32_t m_type = 5;     // KelContentType
    CString m_yield;        // replacement HTML, may be empty
    AttributeMap m_attributes;
};
