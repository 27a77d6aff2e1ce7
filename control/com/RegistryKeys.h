// The registry entries of a COM server under HKEY_CLASSES_ROOT, and the texts
// they are made of (the module's path, GUIDs, the module's strings).
#pragma once

#include "control/com/ComHeaders.h"

// The full path of the module (HINSTANCE), empty when it cannot be read.
CString ModulePath(HINSTANCE module);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
CString GuidText(REFGUID guid);
// The module's string resource, empty when it has none.
CString ResourceString(HINSTANCE module, UINT id);

// Writes the value (null name: the key's default) of the key below
// HKEY_CLASSES_ROOT, making the key and its parents when missing.
HRESULT SetClassesValue(const CString& key, const char16_t* name, const CString& value);
// Removes the key below HKEY_CLASSES_ROOT with all it holds; a missing key is no failure.
HRESULT DeleteClassesKey(const CString& key);
