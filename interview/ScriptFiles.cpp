// The files a script reads (ReadTextFile, ReadBinaryFile): regular files only,
// up to their size limits; anything else, and any file error, reads as "".
#include <cstring>
#include <string>

#include "interview/SurveyFunctions.h"
#include "language/RunMeter.h"
#include "platform/CException.h"
#include "platform/CFile.h"

namespace {

// The whole of a regular file of at most limit bytes; false for anything else.
bool ReadRegularFile(const CString& path, uint64_t limit, std::string* bytes) {
    bytes->clear();
    try {
        CFile file;
        if (path.IsEmpty() || !file.Open(path, CFile::modeRead)) return false;
        if (!file.IsSeekable()) return false; // a pipe, a device or a socket could hold the read
        const uint64_t length = file.GetLength();
        if (length > limit) return false;
        RunMeter::Require(static_cast<int64_t>(length));
        bytes->resize(static_cast<size_t>(length));
        const UINT read = length ? file.Read(bytes->data(), static_cast<UINT>(length)) : 0;
        bytes->resize(read); // a file cut short while it was read
        return true;
    } catch (const CException&) {
        bytes->clear();
        return false;
    }
}

} // namespace

CString ReadScriptTextFile(const CString& path) {
    std::string bytes;
    if (!ReadRegularFile(path, kMaxScriptTextFileBytes, &bytes)) return CString();
    return CString::FromAnsi(std::string_view(bytes.data(), ::strnlen(bytes.data(), bytes.size())));
}

CString ReadScriptBinaryFile(const CString& path) {
    std::string bytes;
    if (!ReadRegularFile(path, kMaxScriptBinaryFileBytes, &bytes)) return CString();
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    constexpr size_t kBytesPerLine = 10;
    std::u16string text;
    text.reserve(bytes.size() * 2 + (bytes.size() / kBytesPerLine + 1) * 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
        if ((i + 1) % kBytesPerLine == 0 || i + 1 == bytes.size()) text += u"\r\n";
    }
    return CString(std::move(text));
}
