// ArchiveTestTree: the test classes' records and archive forms.
#include "tests/survey/ArchiveTestTree.h"

// Gives the archive test classes their runtime records and the order of their stored fields. The
// stream carries no field names, so each loading branch must read in the order its storing branch
// writes. A leaf puts its node part first and its own note after it.
KET_IMPLEMENT_CREATABLE(ArchTestNode, CObjet, 1)
KET_IMPLEMENT_CREATABLE(ArchTestLeaf, ArchTestNode, 1)
KET_IMPLEMENT_CREATABLE(ArchTestBox, CObjet, 1)
KET_IMPLEMENT_CREATABLE(ArchTestPlain, CObject, 1)
KET_IMPLEMENT_CREATABLE(ArchTestCounted, CObjet, 1)

int ArchTestCounted::s_live = 0;

void ArchTestNode::Serialize(CArchiveVersion& ar) {
    if (ar.IsStoring()) {
        ar << m_id << m_small << m_byte << m_flag << m_value << m_name << m_date << m_ids;
        ar.SerializeTranslations(m_captions);
        ar.SerializeArray(m_children, RuntimeClassOf<ArchTestNode>());
        // Below 503 the field is neither written nor read, so a loaded node keeps the m_late its
        // construction gave it.
        if (ar.AtLeast(503)) ar << m_late;
    } else {
        ar >> m_id >> m_small >> m_byte >> m_flag >> m_value >> m_name >> m_date >> m_ids;
        ar.SerializeTranslations(m_captions);
        ar.SerializeArray(m_children, RuntimeClassOf<ArchTestNode>());
        if (ar.AtLeast(503)) ar >> m_late;
    }
}

void ArchTestLeaf::Serialize(CArchiveVersion& ar) {
    ArchTestNode::Serialize(ar);
    if (ar.IsStoring()) ar << m_note;
    else ar >> m_note;
}

void ArchTestBox::Serialize(CArchiveVersion& ar) {
    if (ar.IsStoring()) ar << m_tag;
    else ar >> m_tag;
    // The null class lets elements of unrelated classes share one box.
    ar.SerializeArray(m_items, nullptr);
}

void ArchTestPlain::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << m_value;
    else ar >> m_value;
}
