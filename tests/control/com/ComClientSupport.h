// What the COM client's tests share: BSTRs owned for a scope, the arguments
// of Invoke, the module loaded from KET_OCX with its exports, one control
// driven through IDispatch, and the fixture that loads the module into a
// single-threaded apartment.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
// The system's headers last: the engine's share names with them.
#include "control/com/ComHeaders.h"

// A BSTR owned for one scope.
class Bstr {
public:
    explicit Bstr(const CString& text = CString())
        : m_text(SysAllocStringLen(OleText(text), static_cast<UINT>(text.GetLength()))) {}
    ~Bstr() { SysFreeString(m_text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR* Ref() { return &m_text; }
    BSTR Get() const { return m_text; }
    std::string Utf8() const;

private:
    BSTR m_text;
};

// Arguments of Invoke: a text by value (borrowed, never cleared), a text and a long by reference.
VARIANT TextArg(const Bstr& text);
VARIANT TextRefArg(Bstr& text);
VARIANT LongRefArg(LONG* value);

// The module's control through its exported class factory.
class Module {
public:
    Module();
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    bool Loaded() const { return m_library != nullptr; }
    HMODULE Handle() const { return m_library; }
    HRESULT CanUnloadNow() const { return Export<HRESULT(STDAPICALLTYPE*)()>("DllCanUnloadNow")(); }
    HRESULT GetClassObject(REFCLSID classId, REFIID interfaceId, void** object) const {
        return Export<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>("DllGetClassObject")(classId, interfaceId,
                                                                                                object);
    }
    IDispatch* CreateControl() const;

private:
    template <class F> F Export(const char* name) const {
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m_library, name)));
    }
    HMODULE m_library;
};

// One control driven through IDispatch, with the engine's texts.
class Client {
public:
    explicit Client(IDispatch* control) : m_control(control) {}
    ~Client() {
        if (m_control) m_control->Release();
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    DISPID Id(const char16_t* name) const;
    // Arguments in parameter order; the result's short or -32768 when the call failed.
    HRESULT Call(const char16_t* member, std::vector<VARIANT> args, VARIANT* result = nullptr,
                 WORD flags = DISPATCH_METHOD, EXCEPINFO* exception = nullptr);
    int Short(const char16_t* member, std::vector<VARIANT> args);
    IDispatch* Get() const { return m_control; }

private:
    IDispatch* m_control;
};

class ComClient : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_module.Loaded()) << KET_OCX;
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    }
    void TearDown() override { CoUninitialize(); }

    Module m_module;
    TempFolder m_temp;
};
