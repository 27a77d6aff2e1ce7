// CKelControlOutput: one way of rendering the package, chosen by id or by its condition.
#pragma once

#include <vector>

#include "kel/CKelControlContent.h"
#include "platform/CString.h"
#include "survey/CObjet.h"

class CKelControlOutput : public CObjet {
public:
    CKelControlOutput() = default;
    // Clones the contents.
    CKelControlOutput(const CKelControlOutput& other);
    CKelControlOutput& operator=(const CKelControlOutput&) = delete;
    ~CKelControlOutput() override;

    CString m_id;
    bool m_defaultGeneration = false;
    CString m_description;
    CString m_condition; // a script expression in the stored form; may be empty
    std::vector<CKelControlContent*> m_contents; // owned, in document order
};
