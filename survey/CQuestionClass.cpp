// CQuestionClass: its archive record.
#include "survey/CQuestionClass.h"

#include "survey/CArchiveVersion.h"

// Stores or loads the number first, then the text; both directions must keep this order.
KET_IMPLEMENT_CREATABLE(CQuestionClass, CObjet, 1)

void CQuestionClass::Serialize(CArchiveVersion& ar) {
    if (ar.IsStoring()) ar << Number << Text;
    else ar >> Number >> Text;
}
