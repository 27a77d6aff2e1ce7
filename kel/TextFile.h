// Text files of a package: the decoding rules of descriptors and resource texts,
// the check that a text came whole, and the confinement of package file names.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/CString.h"

// Larger texts are refused before anything is read.
inline constexpr uint32_t kMaxDescriptorBytes = uint32_t(16) << 20;
inline constexpr uint32_t kMaxResourceTextBytes = uint32_t(64) << 20;

// FF FE: UTF-16LE after it; EF BB (BF): UTF-8 after it; otherwise the ANSI code
// page; each up to its first zero. False when the text is shorter than half the
// byte count less 20 (a file cut short by a zero), measured for UTF-8 in the
// source bytes decoded, so scripts of many bytes per character pass.
bool DecodeTextFile(std::string_view bytes, CString& text);
// A descriptor inside an archive: FF FE as above, else the ANSI code page up to
// the first zero with a UTF-8 byte-order mark dropped. No completeness bound.
CString DecodeArchiveDescriptor(std::string_view bytes);
// The whole file through DecodeTextFile; false when it cannot be read, is larger
// than kMaxResourceTextBytes, or fails the bound.
bool ReadTextFile(const CString& path, CString& text);

// A package file name that stays inside the package: not empty, no root or
// drive, no "..", no NUL; '/' and '\' both separate.
bool IsPackageFileName(const CString& name);
