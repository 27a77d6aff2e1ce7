// CMasqueModality: the copies a response value owns.
#include "interview/CMasqueModality.h"

CMasqueModality::CMasqueModality(const CModalite& option, CQuestion* owner) : CModalite(option) { Owner = owner; }

CMasqueModality::CMasqueModality(const CMasqueModality& other)
    : CModalite(other),
      m_isIgnored(other.m_isIgnored),
      m_index(other.m_index),
      m_order(other.m_order),
      m_resourceUrl(other.m_resourceUrl),
      m_isSelected(other.m_isSelected),
      m_rank(other.m_rank),
      m_responsePosition(other.m_responsePosition) {
    Owner = other.Owner;
}

CMasqueModality::~CMasqueModality() = default;
