// CEnumConnectionPoints: the enumeration of the control's connection points,
// which has none (the event interface has no members).
#pragma once

#include "control/com/ComObject.h"

class CEnumConnectionPoints final : public ComObject<CEnumConnectionPoints, IEnumConnectionPoints> {
public:
    CEnumConnectionPoints() = default;

    // Nothing is fetched: S_FALSE, or S_OK for none asked.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override { return count == 0 ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE Reset() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** copy) override;

private:
    friend ComObject;
    ~CEnumConnectionPoints() = default;
    void* FindInterface(REFIID interfaceId) {
        return IsEqualIID(interfaceId, IID_IEnumConnectionPoints) ? static_cast<IEnumConnectionPoints*>(this) : nullptr;
    }
};
