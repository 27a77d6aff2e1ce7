// CKelControl: one loaded KEL package (identity, fitting question and control kinds,
// properties in categories, outputs of contents, a folder's or archive's resource texts).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kel/CKelControlCategory.h"
#include "kel/CKelControlContent.h"
#include "kel/CKelControlOutput.h"
#include "kel/CKelControlProperty.h"
#include "kel/KelNames.h"
#include "platform/COleDateTime.h"
#include "platform/CString.h"
#include "survey/CObjet.h"

class CElement;
class CMarkup;
class CMasqueSaisie;

// Results of both loaders (and of the control's LoadKELFile).
enum KelLoadResult : int {
    kelLoaded = 0,
    kelArchiveNotOpened = 1,       // the zip archive cannot be opened
    kelNoDescriptor = 2,           // no descriptor entry, or it cannot be extracted whole
    kelFileMissing = 4,            // legacy archive without movie or with an empty descriptor; a
                                   // content's file missing from the archive; no readable Config.xml
    kelDescriptorRejected = 5,     // ReadConfig refused the descriptor
    kelResourceUnreadable = 6,     // a resource text cannot be read
};

class CKelControl : public CObjet {
public:
    using CKelControlCategory = ::CKelControlCategory;
    using CKelControlProperty = ::CKelControlProperty;
    using CKelControlOutput = ::CKelControlOutput;
    using CKelControlContent = ::CKelControlContent;
    // Resource texts by file name, names compared without regard to case.
    using TextMap = std::map<CString, CString, CStringNoCaseLess>;

    // The text passes of the interview layer, run over a dynamic text in place for
    // an interview, a start position, an element and a nesting depth. The layer
    // that owns the passes installs it; until then dynamic texts come unexpanded.
    using TextExpander = void (*)(CString& text, CMasqueSaisie* interview, int startPosition, CElement* element,
                                  int depth);
    static void SetTextExpander(TextExpander expander);
    static TextExpander GetTextExpander();
    // Runs the installed passes over the text in place; without them it stays as it is.
    static void ExpandText(CString& text, CMasqueSaisie* interview, int startPosition, CElement* element, int depth);

    CKelControl() = default;
    // Every field but m_company, which the copy leaves empty; parts are cloned.
    CKelControl(const CKelControl& other);
    CKelControl& operator=(const CKelControl&) = delete;
    ~CKelControl() override;

    // The new category's index.
    int AddCategory(const CString& id, const CString& name);
    // The first property whose id equals the name without regard to case;
    // false, with `property` untouched, when there is none.
    bool FindProperty(const CString& name, CKelControlProperty*& property) const;
    // The kept text of a file in a mode's map; empty when absent or for another mode.
    CString GetResourceText(int mode, const CString& fileName) const;
    // The map of mode 0, 1 or 2; null for another.
    const TextMap* TextsOfMode(int mode) const;
    TextMap* TextsOfMode(int mode);

    // The dynamic text of a file (empty when absent), expanded by the installed passes.
    static CString GetDynamicText(const CKelControl& package, const CString& fileName, CMasqueSaisie* interview,
                                  int startPosition, CElement* element, int depth);
    // share: base + file; static: base + package name + "/" + file; other modes: empty.
    static CString GetResourceURL(int mode, const CString& resourceBase, const CKelControl& package,
                                  const CString& fileName);

    // Descriptor readers: false only for a text that does not parse or has no
    // top-level "control" element.
    bool ReadConfig(const CString& text);
    bool ReadLegacyConfig(CMarkup& xml);
    void ReadOutput(CMarkup& xml, CKelControlOutput& output);
    void ReadContent(CMarkup& xml, CKelControlContent& content);
    void ReadProperties(CMarkup& xml, int categoryIndex);

    // A failed load leaves what was read so far in place.
    KelLoadResult LoadFromZip(const CString& archivePath, CString& message);
    KelLoadResult LoadFromFolder(const CString& folderPath);
    bool LoadResourceTexts(const CString& folderPath);
    bool LoadResourceText(const CString& folderPath, int mode, const CString& fileName);

    int32_t m_kind = 0; // 0 folder (or not loaded), 1 legacy zip, 2 zip with Config.xml
    CString m_zipFileName;
    CString m_name;
    CString m_author;
    CString m_company;
    CString m_legacyId;
    int32_t m_version = 0;
    COleDateTime m_date;
    CString m_category;
    bool m_showControl = false;
    bool m_applyToChapter = true;
    bool m_applyToSingle = false;
    bool m_applyToMultiple = false;
    bool m_applyToNumeric = false;
    bool m_applyToOpen = false;
    bool m_applyToDate = false;
    bool m_childOfEdit = false;
    bool m_childOfBlock = false;
    bool m_childOfLabel = true;
    bool m_childOfSemiOpen = false;
    bool m_childOfCheck = false;
    int32_t m_minResponses = 0;
    int32_t m_maxResponses = 0;
    int32_t m_defaultWidth = 0;
    int32_t m_defaultHeight = 0;
    int32_t m_defaultOutput = 0; // -1 for none
    std::vector<CKelControlOutput*> m_outputs;       // owned, document order
    std::vector<CKelControlProperty*> m_properties;  // owned, document order
    std::vector<CKelControlCategory*> m_categories;  // owned, document order
    TextMap m_dynamicTexts;
    TextMap m_staticTexts;
    TextMap m_shareTexts;

private:
    void ReadInfo(CMarkup& xml);
    void ReadOutputs(CMarkup& xml);
    void ReadProperty(CMarkup& xml, CKelControlProperty& property);
    // Each reads its group from the main element's attributes, false or 0 when missing.
    void ReadQuestionKinds(CMarkup& xml);
    void ReadControlKinds(CMarkup& xml);
    void ReadDefaultSize(CMarkup& xml);
    void ReadLegacyInfo(CMarkup& xml);
    void ReadVariables(CMarkup& xml);
    // Reads the texts generation inserts: css, javascript and text of mode
    // dynamic, html of any mode; `read` fills the list of them (content order) and
    // may stop at the first it cannot read. Kept up to the first not read.
    template <class Reader>
    bool ReadInsertedTexts(Reader read);
};
