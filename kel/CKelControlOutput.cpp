// CKelControlOutput: owns and clones its contents.
#include "kel/CKelControlOutput.h"

#include "kel/KelClone.h"

// Copies the plain fields and clones each content object through CloneObjects, so both outputs can
// delete their own contents on destruction.
CKelControlOutput::CKelControlOutput(const CKelControlOutput& other)
    : CObjet(other), m_id(other.m_id), m_defaultGeneration(other.m_defaultGeneration),
      m_description(other.m_description), m_condition(other.m_condition) {
    CloneObjects(m_contents, other.m_contents);
}

CKelControlOutput::~CKelControlOutput() { CObjet::DeleteAll(m_contents); }
