/*
 * Presents an enumerator that stays empty, so fetching yields nothing and a clone is simply a new
 * object.
 */
#include "control/com/CEnumConnectionPoints.h"

#include <new>


HRESULT STDMETHODCALLTYPE CEnumConnectionPoints::Next(ULONG count, IConnectionPoint** points, ULONG* fetched) {
    if (count > 0 && !points) return E_POINTER;
    // A request for several items needs fetched.
    if (count > 1 && !fetched) return E_POINTER;
    if (fetched) *fetched = 0;
    return count == 0 ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CEnumConnectionPoints::Clone(IEnumConnectionPoints** copy) {
    if (!copy) return E_POINTER;
    *copy = new (std::nothrow) CEnumConnectionPoints();
    return *copy ? S_OK : E_OUTOFMEMORY;
}
