// How a path text (UTF-16, our CString) becomes a path of the file system and
// back, for the code that goes through std::filesystem. The back-end decides:
// UTF-8 bytes under POSIX, the UTF-16 units as they are under Windows.
#pragma once

#include <filesystem>

#include "platform/CString.h"

std::filesystem::path NativePath(const CString& path);
CString FromNativePath(const std::filesystem::path& path);
