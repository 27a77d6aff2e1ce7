// ModelTestSupport: what the survey model's tests share, a builder of expected
// archive bytes, hex texts and XML fragments positioned on their element.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "survey/CArchiveVersion.h"
#include "survey/CMarkup.h"

// Expected record bytes, field by field, little-endian.
class RecordBytes {
public:
    RecordBytes& i32(int32_t v);
    RecordBytes& i16(int16_t v);
    RecordBytes& f64(double v);
    // Texts shorter than 255 characters, in the Unicode form.
    RecordBytes& text(std::u16string_view v);
    RecordBytes& ids(std::initializer_list<uint32_t> v);
    RecordBytes& date(int32_t status, double value);
    // A new class record of the object protocol (schema 1).
    RecordBytes& newClass(std::string_view name);
    RecordBytes& raw(std::string_view bytes);
    const std::string& str() const { return m_bytes; }

private:
    std::string m_bytes;
};

// "FF FE 41" as bytes, and back; anything but hex digits separates.
std::string HexBytes(std::string_view text);
std::string ToHexText(std::string_view bytes);

// The bytes write leaves in a storing archive of the version.
std::string StoredBytes(int32_t version, const std::function<void(CArchiveVersion&)>& write);

// Sets the document and makes its root, named element, the main position.
bool OpenFragment(CMarkup& xml, const char16_t* text, const char16_t* element);
