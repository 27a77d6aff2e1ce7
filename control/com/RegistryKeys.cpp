/*
 * Gathers the texts a COM registration is made of and writes or removes keys under
 * HKEY_CLASSES_ROOT. The text readers answer failure with an empty string, the registry calls with
 * an HRESULT made from the Win32 status.
 */
#include "control/com/RegistryKeys.h"

#include <vector>

CString ModulePath(HINSTANCE module) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const ULONG length = GetModuleFileNameW(module, buffer.data(), static_cast<ULONG>(buffer.size()));
        if (length == 0) return CString();
        // A length equal to the buffer size means the path was cut off, so the buffer doubles and
        // the call is repeated: 260, 520 and so on up to 33280 units, the last try.
        if (length < buffer.size()) return CString(reinterpret_cast<const char16_t*>(buffer.data()), static_cast<int>(length));
        if (buffer.size() >= 32768) return CString();
        buffer.resize(buffer.size() * 2);
    }
}

CString GuidText(REFGUID guid) {
    OLECHAR text[40] = {};
    const int length = StringFromGUID2(guid, text, 40);
    // The length counts the terminator: 39 for a GUID's 38 characters, so 38 are kept.
    return length > 1 ? CString(reinterpret_cast<const char16_t*>(text), length - 1) : CString();
}

CString ResourceString(HINSTANCE module, UINT id) {
    const wchar_t* text = nullptr;
    // With a zero size the call gives a pointer into the resource itself.
    const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    // The resource text has no terminator of its own, so the returned length bounds the copy.
    return length > 0 && text ? CString(reinterpret_cast<const char16_t*>(text), length) : CString();
}

HRESULT SetClassesValue(const CString& key, const char16_t* name, const CString& value) {
    HKEY opened = nullptr;
    LONG status = RegCreateKeyExW(HKEY_CLASSES_ROOT, reinterpret_cast<LPCWSTR>(OleText(key)), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &opened, nullptr);
    if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
    // REG_SZ data is sized in bytes with its terminator: three characters give (3 + 1) * 2 = 8.
    const auto bytes = static_cast<ULONG>((value.GetLength() + 1) * sizeof(char16_t));
    status = RegSetValueExW(opened, reinterpret_cast<LPCWSTR>(name), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(value.GetString()), bytes);
    RegCloseKey(opened);
    return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status);
}

HRESULT DeleteClassesKey(const CString& key) {
    const LONG status = RegDeleteTreeW(HKEY_CLASSES_ROOT, reinterpret_cast<LPCWSTR>(OleText(key)));
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) return S_OK;
    return HRESULT_FROM_WIN32(status);
}
