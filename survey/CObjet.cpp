// CObjet: the model base's class record and array cleanup.
#include "survey/CObjet.h"

KET_IMPLEMENT_CREATABLE(CObjet, CObject, 1)

void CObjet::Serialize(CArchiveVersion&) {}

void CObjet::DeleteAll(CObArray& objects) {
    for (CObject* ob : objects) delete ob;
    objects.SetSize(0, -1);
}
