// CEnumConnectionPoints: the enumeration of the control's connection points,
// which has none (the event interface has no members).
#pragma once

#include "control/com/ComHeaders.h"

class CEnumConnectionPoints final : public IEnumConnectionPoints {
public:
    // One reference, held by the creator.
    CEnumConnectionPoints();
    CEnumConnectionPoints(const CEnumConnectionPoints&) = delete;
    CEnumConnectionPoints& operator=(const CEnumConnectionPoints&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override;

    // Nothing is fetched: S_FALSE, or S_OK for none asked.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override { return count == 0 ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE Reset() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** copy) override;

private:
    ~CEnumConnectionPoints();
    LONG m_references = 1;
};
