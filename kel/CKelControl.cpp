// CKelControl: the package model's copy, lookups and resource URLs.
#include "kel/CKelControl.h"

#include <memory>

#include "kel/KelClone.h"

namespace {

// One pointer serves the whole process and is read without a lock, so it should be installed
// before dynamic texts are asked for.
CKelControl::TextExpander g_textExpander = nullptr;

} // namespace

void CKelControl::SetTextExpander(TextExpander expander) { g_textExpander = expander; }

CKelControl::TextExpander CKelControl::GetTextExpander() { return g_textExpander; }

void CKelControl::ExpandText(CString& text, CMasqueSaisie* interview, int startPosition, CElement* element,
                             int depth) {
    if (g_textExpander) g_textExpander(text, interview, startPosition, element, depth);
}

// The three vectors of owned pointers are missing from the initializers on purpose: copying them
// would make both packages delete the same objects. m_defaultOutput and each property's category
// index are positions, so they fit the copy only while the clones keep the source's order.
CKelControl::CKelControl(const CKelControl& other)
    : CObjet(other), m_kind(other.m_kind), m_zipFileName(other.m_zipFileName), m_name(other.m_name),
      m_author(other.m_author), m_legacyId(other.m_legacyId), m_version(other.m_version), m_date(other.m_date),
      m_category(other.m_category), m_showControl(other.m_showControl), m_applyToChapter(other.m_applyToChapter),
      m_applyToSingle(other.m_applyToSingle), m_applyToMultiple(other.m_applyToMultiple),
      m_applyToNumeric(other.m_applyToNumeric), m_applyToOpen(other.m_applyToOpen),
      m_applyToDate(other.m_applyToDate), m_childOfEdit(other.m_childOfEdit), m_childOfBlock(other.m_childOfBlock),
      m_childOfLabel(other.m_childOfLabel), m_childOfSemiOpen(other.m_childOfSemiOpen),
      m_childOfCheck(other.m_childOfCheck), m_minResponses(other.m_minResponses),
      m_maxResponses(other.m_maxResponses), m_defaultWidth(other.m_defaultWidth),
      m_defaultHeight(other.m_defaultHeight), m_defaultOutput(other.m_defaultOutput),
      m_dynamicTexts(other.m_dynamicTexts), m_staticTexts(other.m_staticTexts), m_shareTexts(other.m_shareTexts) {
    // m_company is left empty, as the copy the survey keeps always had it.
    try {
        CloneObjects(m_properties, other.m_properties);
        CloneObjects(m_outputs, other.m_outputs);
        CloneObjects(m_categories, other.m_categories);
    } catch (...) {
        // A constructor that throws does not get its destructor run, and the vectors free only
        // their pointers, so the clones made so far are deleted here.
        CObjet::DeleteAll(m_properties);
        CObjet::DeleteAll(m_outputs);
        throw;
    }
}

CKelControl::~CKelControl() {
    CObjet::DeleteAll(m_outputs);
    CObjet::DeleteAll(m_properties);
    CObjet::DeleteAll(m_categories);
}

int CKelControl::AddCategory(const CString& id, const CString& name) {
    // The unique_ptr owns the category until push_back has succeeded. If the vector cannot grow,
    // the category is freed instead of leaked.
    auto category = std::make_unique<CKelControlCategory>(id, name);
    m_categories.push_back(category.get());
    category.release();
    // Properties refer to their category by this position, so categories may be appended but not
    // reordered or removed singly. An id given twice makes two categories.
    return static_cast<int>(m_categories.size()) - 1;
}

bool CKelControl::FindProperty(const CString& name, CKelControlProperty*& property) const {
    for (CKelControlProperty* candidate : m_properties) {
        if (candidate->m_id.CompareNoCase(name) == 0) {
            property = candidate;
            return true;
        }
    }
    return false;
}

const CKelControl::TextMap* CKelControl::TextsOfMode(int mode) const {
    switch (mode) {
    case kelModeDynamic: return &m_dynamicTexts;
    case kelModeShare: return &m_shareTexts;
    case kelModeStatic: return &m_staticTexts;
    default: return nullptr;
    }
}

CKelControl::TextMap* CKelControl::TextsOfMode(int mode) {
    // The cast to const selects the other overload; without it this method would call itself
    // forever. Casting the result back is allowed because this object is not const.
    return const_cast<TextMap*>(static_cast<const CKelControl*>(this)->TextsOfMode(mode));
}

CString CKelControl::GetResourceText(int mode, const CString& fileName) const {
    const TextMap* texts = TextsOfMode(mode);
    if (!texts) return CString();
    // An absent file and a mode without a map both come back as the empty text, so a caller cannot
    // tell them from a file that is empty.
    const auto it = texts->find(fileName);
    return it != texts->end() ? it->second : CString();
}

CString CKelControl::GetDynamicText(const CKelControl& package, const CString& fileName, CMasqueSaisie* interview,
                                    int startPosition, CElement* element, int depth) {
    // This is a copy, so the package keeps the unexpanded text and each call expands it afresh for
    // its own interview, position and element.
    CString text = package.GetResourceText(kelModeDynamic, fileName);
    if (!text.IsEmpty()) ExpandText(text, interview, startPosition, element, depth);
    return text;
}

// The parts are joined as they stand, so the base must bring its own final separator. With base
// "res/", package "Slider" and file "a.png", static gives "res/Slider/a.png" and share gives
// "res/a.png".
CString CKelControl::GetResourceURL(int mode, const CString& resourceBase, const CKelControl& package,
                                    const CString& fileName) {
    switch (mode) {
    case kelModeShare: return resourceBase + fileName;
    case kelModeStatic: return resourceBase + package.m_name + u'/' + fileName;
    default: return CString();
    }
}
