// CObjet: the base of the survey model's stored classes, with the versioned
// serialiser and the one way owning object arrays are emptied.
#pragma once

#include <vector>

#include "platform/CObArray.h"
#include "platform/CObject.h"

class CArchiveVersion;

class CObjet : public CObject {
    KET_DECLARE_CREATABLE(CObjet)
public:
    CObjet() = default;

    using CObject::Serialize;
    // Each stored class writes or reads its record here, testing the archive's
    // version before the fields later formats added.
    virtual void Serialize(CArchiveVersion& ar);

    // Deletes every non-null element in index order, then empties the array.
    static void DeleteAll(CObArray& objects);
    // The same for a vector of model objects; its capacity is kept.
    template <class T>
    static void DeleteAll(std::vector<T*>& objects) {
        for (T* ob : objects) delete static_cast<CObjet*>(ob);
        objects.clear();
    }

protected:
    CObjet(const CObjet&) = default;
    CObjet& operator=(const CObjet&) = default;
};
