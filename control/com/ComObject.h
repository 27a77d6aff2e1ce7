// ComObject: the IUnknown of the module's COM objects. An object starts with
// one reference, held by its creator; the last Release deletes it. For its
// whole life it counts among the module's live objects (DllCanUnloadNow).
// QueryInterface answers IUnknown with the first interface of the list and
// every other identity with what Self::FindInterface gives (null: none), so a
// class names its interfaces, their bases and aliases in one place.
#pragma once

#include <tuple>

#include "control/com/CKELEngineTesterApp.h"
#include "control/com/ComHeaders.h"

template <class Self, class... Interfaces>
class ComObject : public Interfaces... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override {
        if (!object) return E_POINTER;
        *object = IsEqualIID(interfaceId, IID_IUnknown) ? static_cast<Primary*>(this)
                                                        : static_cast<Self*>(this)->FindInterface(interfaceId);
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) {
            // What a destructor's callees do with the object (a site calling
            // back while the control deactivates) cannot delete it again.
            m_references = kDestroying;
            delete static_cast<Self*>(this);
        }
        return static_cast<ULONG>(left);
    }

protected:
    ComObject() { CKELEngineTesterApp::Instance().ObjectCreated(); }
    // Runs after Self's destructor and its members': the object is gone.
    ~ComObject() { CKELEngineTesterApp::Instance().ObjectDestroyed(); }

private:
    using Primary = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    // The count of an object being destroyed: it never reaches 0 again.
    static constexpr LONG kDestroying = 1 << 30;
    LONG m_references = 1;
};
