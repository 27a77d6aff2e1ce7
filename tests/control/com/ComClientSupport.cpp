/*
 * Packs texts and longs into the VARIANTs of Invoke, loads the ocx and makes controls from its
 * class factory, and drives a control by member name. A call first asks the control for the name's
 * DISPID, then hands its arguments to Invoke in reverse. The VARIANTs point into the caller's Bstr
 * or LONG, which must outlive the call.
 */
#include "tests/control/com/ComClientSupport.h"

#include "tests/support/U8.h"
#include "control/com/ComGuids.h"

std::string Bstr::Utf8() const { return U8(FromBstr(m_text)); }

VARIANT TextArg(const Bstr& text) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = text.Get(); // borrowed: never cleared
    return v;
}
VARIANT TextRefArg(Bstr& text) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BYREF | VT_BSTR;
    V_BSTRREF(&v) = text.Ref();
    return v;
}
VARIANT LongRefArg(LONG* value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BYREF | VT_I4;
    V_I4REF(&v) = value;
    return v;
}

Module::Module() : m_library(LoadLibraryW(reinterpret_cast<LPCWSTR>(CString::FromUtf8(KET_OCX).GetString()))) {}

Module::~Module() {
    if (m_library) FreeLibrary(m_library);
}

IDispatch* Module::CreateControl() const {
    IClassFactory* factory = nullptr;
    if (FAILED(GetClassObject(kControlClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) return nullptr;
    IDispatch* control = nullptr;
    factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&control));
    factory->Release();
    return control;
}

DISPID Client::Id(const char16_t* name) const {
    LPOLESTR names[] = {const_cast<LPOLESTR>(reinterpret_cast<LPCWSTR>(name))};
    DISPID id = DISPID_UNKNOWN;
    return SUCCEEDED(m_control->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)) ? id : DISPID_UNKNOWN;
}

HRESULT Client::Call(const char16_t* member, std::vector<VARIANT> args, VARIANT* result, WORD flags,
                     EXCEPINFO* exception) {
    // DISPPARAMS lists arguments last first: (a, b, c) goes as {c, b, a}. A property put must also
    // name its value DISPID_PROPERTYPUT.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    DISPID put = DISPID_PROPERTYPUT;
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    UINT argumentError = 0;
    return m_control->Invoke(Id(member), IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, exception,
                             &argumentError);
}

int Client::Short(const char16_t* member, std::vector<VARIANT> args) {
    VARIANT result;
    VariantInit(&result);
    // A result of another type counts as a failed call too; -32768 keeps both apart from Compile's
    // own -1.
    if (FAILED(Call(member, std::move(args), &result)) || V_VT(&result) != VT_I2) return -32768;
    return V_I2(&result);
}
