// CArchiveVersion: version marker, model field kinds and owning object arrays.
#include "survey/CArchiveVersion.h"

#include <utility>

#include "platform/CArchiveException.h"
#include "platform/CObArray.h"
#include "platform/IntMath.h"
#include "survey/CObjet.h"
#include "survey/ModelClasses.h"

// Adds to the framework's archive a format version, a bool form, translation maps and arrays that
// own their objects. Each serialising method handles both directions, choosing by IsStoring. The
// version in m_nVersion is shared state: ReadVersionMarker sets it and records test it through
// AtLeast, so the marker has to be read before any record.
CArchiveVersion::CArchiveVersion() { RegisterModelClasses(); }

CArchiveVersion::CArchiveVersion(std::ostream& out, size_t bufferSize) : CArchive(out, bufferSize) {
    RegisterModelClasses();
}

CArchiveVersion::CArchiveVersion(std::string_view bytes) : CArchive(bytes) { RegisterModelClasses(); }

CArchiveVersion::CArchiveVersion(std::string&& bytes) : CArchive(std::move(bytes)) { RegisterModelClasses(); }

CArchiveVersion::CArchiveVersion(std::istream& in) : CArchive(in) { RegisterModelClasses(); }

CArchiveVersion& CArchiveVersion::operator<<(bool v) {
    *this << int32_t(v ? 1 : 0);
    return *this;
}

CArchiveVersion& CArchiveVersion::operator>>(bool& v) {
    int32_t i;
    *this >> i;
    v = i != 0;
    return *this;
}

// Version 503 is written as -503, while 402 writes nothing. The int32 that follows in an unmarked
// stream must therefore not be negative, or ReadVersionMarker would take it for a marker.
void CArchiveVersion::WriteVersionMarker() {
    if (m_nVersion > kUnmarkedVersion) *this << SubWrap(0, m_nVersion);
}

int32_t CArchiveVersion::ReadVersionMarker() {
    int32_t first;
    *this >> first;
    if (first >= 0) {
        m_nVersion = kUnmarkedVersion;
        return first;
    }
    m_nVersion = SubWrap(0, first);
    int32_t next;
    *this >> next;
    return next;
}

void CArchiveVersion::SerializeTranslations(TranslationMap& map) {
    if (IsStoring()) {
        *this << static_cast<int32_t>(map.size());
        for (const auto& [lcid, text] : map) *this << lcid << text;
        return;
    }
    map.clear();
    // A negative count skips both the length check and the loop, so it reads as an empty map.
    int32_t count;
    *this >> count;
    // Each entry takes at least an LCID and a one-byte length.
    if (count > 0) Require(uint64_t(count) * 5);
    for (int32_t i = 0; i < count; ++i) {
        LCID lcid;
        CString text;
        *this >> lcid >> text;
        map.emplace(lcid, std::move(text));
    }
}

void CArchiveVersion::SerializeArray(CObArray& objects, const CRuntimeClass* expected) {
    if (IsStoring()) {
        // All classes are checked before the count is written, so a wrong element throws before
        // any of this array reaches the stream.
        for (CObject* ob : objects)
            if (ob && expected && !ob->IsKindOf(expected)) throw CArchiveException(CArchiveException::badClass);
        WriteCount(static_cast<DWORD>(objects.GetSize()));
        for (CObject* ob : objects) WriteObject(ob, owned);
        return;
    }
    CObjet::DeleteAll(objects);
    DWORD count = ReadCount();
    // Each element takes at least its two-byte tag.
    Require(uint64_t(count) * 2);
    if (count > 0x7FFFFFFFu) throw CArchiveException(CArchiveException::endOfFile);
    objects.SetSize(static_cast<int>(count), -1);
    // Each object goes into its slot as soon as it is read, so the array already owns the earlier
    // ones if a later read throws.
    for (DWORD i = 0; i < count; ++i) objects[static_cast<int>(i)] = ReadObject(expected, owned);
}

// The cast selects the overload that takes a CArchiveVersion, which lets nested records test the
// version.
void CArchiveVersion::SerializeObject(CObject& ob) {
    if (auto* o = dynamic_cast<CObjet*>(&ob)) o->Serialize(*this);
    else ob.Serialize(*this);
}
