// Decoding and reading of package text files.
#include "kel/TextFile.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/CFile.h"
#include "platform/NativePath.h"
#include "platform/PathUtils.h"

namespace {

// substr stops at the end of the bytes, so input shorter than the prefix compares unequal.
bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

// Without a zero byte, find gives npos and substr keeps everything.
std::string_view UpToZeroByte(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

// By length: an odd last byte is no character, and nothing past the bytes is read.
CString Utf16UpToZero(std::string_view bytes) {
    size_t units = bytes.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        // Both bytes of a unit must be zero: "A" is 41 00, so a single zero byte is ordinary text.
        if (bytes[2 * i] == '\0' && bytes[2 * i + 1] == '\0') {
            units = i;
            break;
        }
    }
    return CString::FromUtf16LE(bytes.substr(0, 2 * units));
}

} // namespace

bool DecodeTextFile(std::string_view bytes, CString& text) {
    int64_t measured;
    if (StartsWith(bytes, "\xFF\xFE")) {
        text = Utf16UpToZero(bytes.substr(2));
        measured = text.GetLength();
    } else if (StartsWith(bytes, "\xEF\xBB")) {
        // When the third byte of the mark is absent, only two bytes are skipped and the rest is
        // still read as UTF-8.
        const std::string_view body = UpToZeroByte(bytes.substr(StartsWith(bytes, "\xEF\xBB\xBF") ? 3 : 2));
        text = CString::FromUtf8(body);
        measured = static_cast<int64_t>(body.size());
    } else {
        text = CString::FromAnsi(UpToZeroByte(bytes));
        measured = text.GetLength();
    }
    // A file of 1000 bytes must measure at least 480. The cast to a signed type comes before the
    // subtraction, so files below 40 bytes get a negative bound and pass.
    return measured >= static_cast<int64_t>(bytes.size() / 2) - 20;
}

CString DecodeArchiveDescriptor(std::string_view bytes) {
    if (StartsWith(bytes, "\xFF\xFE")) return Utf16UpToZero(bytes.substr(2));
    if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return CString::FromAnsi(UpToZeroByte(bytes));
}

bool ReadTextFile(const CString& path, CString& text) {
    // A fifo or a device would block the open or never end: a text is a regular file.
    std::error_code error;
    // The error_code overload makes a failed query return false instead of throwing.
    if (!std::filesystem::is_regular_file(NativePath(path), error)) return false;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
    try {
        const uint64_t length = file.GetLength();
        // Checked before the buffer is allocated; it also keeps the length within the UINT that
        // Read takes.
        if (length > kMaxResourceTextBytes) return false;
        std::string bytes(static_cast<size_t>(length), '\0');
        const UINT got = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        // After a short read the unread tail is cut off, so its filler zeros don't count as file
        // content.
        bytes.resize(got);
        return DecodeTextFile(bytes, text);
    } catch (const CFileException&) {
        return false;
    }
}

bool IsPackageFileName(const CString& name) {
    const std::u16string_view text = name.view();
    if (text.empty() || IsPathSeparator(text[0]) || text.find(u':') != text.npos || text.find(u'\0') != text.npos)
        return false;
    size_t start = 0;
    // The bound includes text.size(), so a name ending in a separator gets one last, empty
    // component. Whole components are compared: "a/../b" is refused, while "a..b" passes.
    while (start <= text.size()) {
        size_t stop = start;
        while (stop < text.size() && !IsPathSeparator(text[stop])) ++stop;
        if (text.substr(start, stop - start) == u"..") return false;
        start = stop + 1;
    }
    return true;
}
