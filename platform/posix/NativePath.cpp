// Path texts under POSIX: the file system's names are UTF-8 bytes.
#include "platform/NativePath.h"

std::filesystem::path NativePath(const CString& path) { return std::filesystem::path(path.ToUtf8()); }

CString FromNativePath(const std::filesystem::path& path) { return CString::FromUtf8(path.native()); }
