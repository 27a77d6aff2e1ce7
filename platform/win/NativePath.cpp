// Path texts under Windows: the file system's names are UTF-16, passed unchanged.
#include "platform/NativePath.h"

#include "platform/win/WideText.h"

std::filesystem::path NativePath(const CString& path) {
    return std::filesystem::path(std::wstring(WideText(path), static_cast<size_t>(path.GetLength())));
}

CString FromNativePath(const std::filesystem::path& path) {
    const std::wstring& text = path.native();
    return FromWideText(text.data(), static_cast<int>(text.size()));
}
