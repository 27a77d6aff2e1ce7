// ArchiveTestTree: small stored classes that exercise every archive field kind,
// owning arrays and a class outside the model base, and the replay of a stream
// of them that the fuzz target and the tests share.
#pragma once

#include <string_view>

#include "platform/CDWordArray.h"
#include "platform/CObArray.h"
#include "platform/COleDateTime.h"
#include "platform/CString.h"
#include "survey/CArchiveVersion.h"
#include "survey/CObjet.h"

// Every field kind, a field gated at 503 and children of its own class.
class ArchTestNode : public CObjet {
    KET_DECLARE_CREATABLE(ArchTestNode)
public:
    ArchTestNode() = default;
    ~ArchTestNode() override { DeleteAll(m_children); }
    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    int32_t m_id = 0;
    int16_t m_small = 0;
    uint8_t m_byte = 0;
    bool m_flag = false;
    double m_value = 0.0;
    CString m_name;
    COleDateTime m_date;
    CDWordArray m_ids;
    TranslationMap m_captions;
    CObArray m_children; // ArchTestNode and derived
    int32_t m_late = -1; // from 503
};

class ArchTestLeaf : public ArchTestNode {
    KET_DECLARE_CREATABLE(ArchTestLeaf)
public:
    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    CString m_note;
};

// An owning array of any stored class, and a number.
class ArchTestBox : public CObjet {
    KET_DECLARE_CREATABLE(ArchTestBox)
public:
    ArchTestBox() = default;
    ~ArchTestBox() override { DeleteAll(m_items); }
    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    int32_t m_tag = 0;
    CObArray m_items;
};

// Not a CObjet: stored through the framework's own serialiser.
class ArchTestPlain : public CObject {
    KET_DECLARE_CREATABLE(ArchTestPlain)
public:
    void Serialize(CArchive& ar) override;

    int32_t m_value = 0;
};

// Counts its live instances, so tests see what was freed.
class ArchTestCounted : public CObjet {
    KET_DECLARE_CREATABLE(ArchTestCounted)
public:
    ArchTestCounted() { ++s_live; }
    ~ArchTestCounted() override { --s_live; }
    static int s_live;
};

enum class ArchiveReplay { refused, reloaded, differs };
// Loads bytes as a version marker and then up to twelve items, single objects
// and owning arrays in turn (of the test tree and of the model's question and
// option records); what loads is stored, reloaded and stored again, which must
// give the same bytes (else differs).
ArchiveReplay ReplayArchive(std::string_view bytes);
