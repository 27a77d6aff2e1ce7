// CPropertyList: named texts in name order, with an optional integer companion
// per name, read from and written to the model's three text forms.
#pragma once

#include <cstdint>
#include <map>

#include "platform/CString.h"
#include "platform/CStringArray.h"

class CPropertyList {
public:
    // Orders names by the owner's case flag; without an owner, by code unit.
    // Both maps point at the list that holds them, so copies and moves rebind.
    struct NameLess {
        const CPropertyList* owner = nullptr;
        bool operator()(const CString& a, const CString& b) const;
    };
    using ValueMap = std::map<CString, CString, NameLess>;
    using CompanionMap = std::map<CString, int32_t, NameLess>;

    CPropertyList();
    // The same, then SetText(text).
    explicit CPropertyList(const CString& text);
    CPropertyList(const CPropertyList& other);
    CPropertyList(CPropertyList&& other) noexcept;
    CPropertyList& operator=(const CPropertyList& other);
    CPropertyList& operator=(CPropertyList&& other) noexcept;
    virtual ~CPropertyList();

    // Names without regard to ASCII case when set. Changing it re-sorts both
    // maps; of names that become equal, the first in the old order stays.
    bool IsCaseInsensitive() const { return m_noCase; }
    void SetCaseInsensitive(bool noCase);

    // False, with out emptied, when the name is absent.
    bool GetValue(const CString& name, CString* out) const;
    // False, with out unchanged, when the name is absent or its text is no
    // integer (no number for GetDouble). GetShort keeps the low 16 bits.
    bool GetShort(const CString& name, int16_t* out) const;
    bool GetLong(const CString& name, int32_t* out) const;
    bool GetBool(const CString& name, bool* out) const;
    bool GetDouble(const CString& name, double* out) const;
    CString GetString(const CString& name, const CString& defaultText) const;

    // Inserted when absent, else replaced (the key keeps its first spelling).
    void SetValue(const CString& name, const CString& value);
    void SetCompanion(const CString& name, int32_t value);
    const ValueMap& Values() const { return m_values; }
    const CompanionMap& Companions() const { return m_companions; }

    // Values replaced from the text form or the compact form (a text ending in
    // U+0002); companions read are added, earlier ones stay. A malformed text
    // keeps the entries before the fault. Compact names are trimmed as the text
    // form trims them, and one holding '=' is skipped, so that what GetText
    // writes reads back the same.
    void SetText(const CString& text);
    // Values, then companions as name[T], each entry followed by one space.
    CString GetText() const;
    // Values replaced from "name: value, name: \"quoted\"" pairs; companions stay.
    void SetList(const CString& text);

    // Value entries in name order; companions are left out.
    void GetArrays(CStringArray* names, CStringArray* values) const;
    // Values replaced by names[i] -> values[i]; a values array shorter than the
    // names raises CInvalidArgException at the first missing value, the pairs
    // before it stored.
    void SetArrays(const CStringArray& names, const CStringArray& values);

private:
    // Takes every entry of the other list's maps, keeping their order: both
    // lists have the same case flag by then.
    void TakeEntries(CPropertyList& other);

    bool m_noCase = false;
    ValueMap m_values;
    CompanionMap m_companions;
};
