// CKelControlCategory: a named group of package properties.
#pragma once

#include "platform/CString.h"
#include "survey/CObjet.h"

// Properties refer to a category by its index in the package's array, not by pointer, so
// reordering or removing categories there would regroup them.
class CKelControlCategory : public CObjet {
public:
    CKelControlCategory() = default;
    CKelControlCategory(const CString& id, const CString& name) : m_id(id), m_name(name) {}
    CKelControlCategory(const CKelControlCategory&) = default;
    CKelControlCategory& operator=(const CKelControlCategory&) = delete;
    ~CKelControlCategory() override;

    CString m_id;
    CString m_name;
};
