// ModelTestSupport: expected-byte builder, hex texts and XML fragments.
#include "tests/survey/ModelTestSupport.h"

#include <cstring>

// Builds the bytes a record is expected to have, and converts bytes to and from hex text so that
// mismatches can be read. Each builder call appends to one string and returns the builder, so
// chained calls must follow the order of the fields. StoredBytes yields the actual bytes for
// comparison, and OpenFragment prepares XML for the readers.
RecordBytes& RecordBytes::i32(int32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes += char((uint32_t(v) >> (8 * i)) & 0xFF);
    return *this;
}

RecordBytes& RecordBytes::i16(int16_t v) {
    for (int i = 0; i < 2; ++i) m_bytes += char((uint16_t(v) >> (8 * i)) & 0xFF);
    return *this;
}

RecordBytes& RecordBytes::f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) m_bytes += char((bits >> (8 * i)) & 0xFF);
    return *this;
}

RecordBytes& RecordBytes::text(std::u16string_view v) {
    // After the three mark bytes comes a one-byte length in characters, not bytes: "e" gives FF FE
    // FF 01 65 00.
    raw("\xFF\xFE\xFF");
    m_bytes += char(v.size());
    for (char16_t c : v) i16(int16_t(c));
    return *this;
}

RecordBytes& RecordBytes::ids(std::initializer_list<uint32_t> v) {
    i16(int16_t(v.size()));
    for (uint32_t id : v) i32(int32_t(id));
    return *this;
}

RecordBytes& RecordBytes::date(int32_t status, double value) { return i32(status).f64(value); }

RecordBytes& RecordBytes::newClass(std::string_view name) {
    // The tag -1 is written as FF FF, followed by the schema and the length of the name, 16 bits
    // each.
    i16(-1).i16(1).i16(int16_t(name.size()));
    return raw(name);
}

RecordBytes& RecordBytes::raw(std::string_view bytes) {
    m_bytes += bytes;
    return *this;
}

std::string HexBytes(std::string_view text) {
    std::string out;
    int nibbles = 0, value = 0;
    for (char c : text) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        // Skipped characters do not reset a half-read pair, and a single digit left at the end is
        // dropped.
        if (d < 0) continue;
        value = value * 16 + d;
        if (++nibbles == 2) {
            out += char(value);
            nibbles = value = 0;
        }
    }
    return out;
}

std::string ToHexText(std::string_view bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, since a negative char would index outside the digits.
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

std::string StoredBytes(int32_t version, const std::function<void(CArchiveVersion&)>& write) {
    CArchiveVersion ar;
    // Set before writing, because the layout can depend on the version.
    ar.m_nVersion = version;
    write(ar);
    // The bytes are copied into a string of their own because the archive ends with this function.
    return std::string(ar.GetStoredBytes());
}

bool OpenFragment(CMarkup& xml, const char16_t* text, const char16_t* element) {
    return xml.SetDoc(text) && xml.FindElem(element);
}
