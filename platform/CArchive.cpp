// CArchive: the framework's binary archive forms and object protocol.
#include "platform/CArchive.h"

#include <cstring>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>

#include "platform/CArchiveException.h"
#include "platform/CDWordArray.h"
#include "platform/CFileException.h"
#include "platform/CMemoryException.h"
#include "platform/CObject.h"
#include "platform/COleDateTime.h"
#include "platform/LittleEndian.h"
#include "platform/CString.h"

namespace {

// Stores and loads scalars, strings, counted arrays and object graphs as little-endian bytes.
// Storing gathers bytes in m_out and hands them to the stream, if there is one, when the buffer
// fills; loading cuts successive slices from m_in through Take, which checks mode and length.
// Classes and objects share one running number, m_mapCount, and later mentions are written as that
// number. Both directions must therefore number things in exactly the same order. Nested objects
// pass through SerializeNested, which limits the depth.
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr DWORD kBigClassTag = 0x80000000u;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
// The framework reads class names into a buffer of this size, terminator included.
constexpr WORD kMaxClassName = 64;

[[noreturn]] void Throw(int cause) { throw CArchiveException(cause); }

} // namespace

CArchive::CArchive() : m_mode(store) {}

// A buffer size of 0 is raised to 1, so non-empty writes go to the stream at once.
CArchive::CArchive(std::ostream& out, size_t bufferSize)
    : m_mode(store), m_stream(&out), m_bufferSize(bufferSize ? bufferSize : 1) {
    m_out.reserve(m_bufferSize);
}

// Only views the caller's bytes, which must outlive the archive; the next constructor takes them
// over instead.
CArchive::CArchive(std::string_view bytes) : m_mode(load), m_in(bytes) {}

// m_in views the archive's own string, so m_inOwned has to be declared before m_in: members are
// initialised in declaration order.
CArchive::CArchive(std::string&& bytes) : m_mode(load), m_inOwned(std::move(bytes)), m_in(m_inOwned) {}

// Reads the whole stream up front, so later reads need only compare lengths. The view is set after
// the string is filled, since filling may move its buffer.
CArchive::CArchive(std::istream& in) : m_mode(load) {
    m_inOwned.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) throw CFileException(CFileException::hardIO);
    m_in = m_inOwned;
}

CArchive::~CArchive() {
    // A destructor must not let an exception escape, so a failed last write goes unnoticed here.
    // Call Flush beforehand to learn of it.
    try {
        Flush();
    } catch (...) {
    }
}

void CArchive::Flush() {
    if (!m_stream || m_out.empty()) return;
    m_stream->write(m_out.data(), static_cast<std::streamsize>(m_out.size()));
    // Emptied before the stream state is tested, so the destructor does not write the same bytes
    // again after a failed Flush.
    m_out.clear();
    m_stream->flush();
    if (!*m_stream) throw CFileException(CFileException::hardIO);
}

void CArchive::CheckWrite() const {
    if (m_mode != store) Throw(CArchiveException::readOnly);
}

void CArchive::CheckRead() const {
    if (m_mode != load) Throw(CArchiveException::writeOnly);
}

void CArchive::Put(const void* data, size_t size) {
    m_out.append(static_cast<const char*>(data), size);
    // Without a stream nothing is flushed and the bytes simply collect in m_out.
    if (m_stream && m_out.size() >= m_bufferSize) Flush();
}

// Hands out a view into the input, not a copy. On failure the position has not moved.
std::string_view CArchive::Take(size_t size) {
    CheckRead();
    // Comparing with what remains, instead of adding size to m_pos, cannot overflow.
    if (size > GetRemaining()) Throw(CArchiveException::endOfFile);
    std::string_view v = m_in.substr(m_pos, size);
    m_pos += size;
    return v;
}

void CArchive::Write(const void* data, size_t size) {
    CheckWrite();
    Put(data, size);
}

void CArchive::Read(void* data, size_t size) {
    std::string_view v = Take(size);
    // An empty view may have a null pointer, which memcpy must not be given even for zero bytes.
    if (size) std::memcpy(data, v.data(), size);
}

void CArchive::Require(uint64_t bytes) const {
    if (bytes > GetRemaining()) Throw(CArchiveException::endOfFile);
}

CArchive& CArchive::operator<<(uint8_t v) {
    Write(&v, 1);
    return *this;
}

CArchive& CArchive::operator<<(uint16_t v) {
    // Splitting by shifts gives the same byte order on any host.
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    Write(b, 2);
    return *this;
}

CArchive& CArchive::operator<<(uint32_t v) {
    const char b[4] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
    Write(b, 4);
    return *this;
}

CArchive& CArchive::operator<<(uint64_t v) {
    *this << static_cast<uint32_t>(v);
    // The low half goes first, which matches how the 64-bit read joins its two words.
    return *this << static_cast<uint32_t>(v >> 32);
}

CArchive& CArchive::operator<<(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return *this << bits;
}

CArchive& CArchive::operator>>(uint8_t& v) {
    v = static_cast<uint8_t>(Take(1)[0]);
    return *this;
}

CArchive& CArchive::operator>>(uint16_t& v) {
    v = ReadLE16(Take(2).data());
    return *this;
}

CArchive& CArchive::operator>>(int16_t& v) {
    uint16_t u;
    *this >> u;
    v = static_cast<int16_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(uint32_t& v) {
    v = ReadLE32(Take(4).data());
    return *this;
}

CArchive& CArchive::operator>>(int32_t& v) {
    v = static_cast<int32_t>(ReadLE32(Take(4).data()));
    return *this;
}

CArchive& CArchive::operator>>(uint64_t& v) {
    std::string_view b = Take(8);
    v = uint64_t(ReadLE32(b.data())) | uint64_t(ReadLE32(b.data() + 4)) << 32;
    return *this;
}

CArchive& CArchive::operator>>(double& v) {
    uint64_t bits;
    *this >> bits;
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

// Picks the shortest form that holds the length, with all-ones values as the step to the next
// size. A Unicode text of 300 characters starts FF FE FF, the marker, followed by FF 2C 01.
void CArchive::WriteStringLength(uint64_t length, bool unicode) {
    if (unicode) *this << uint8_t(0xFF) << uint16_t(0xFFFE);
    // The 16-bit form ends below 0xFFFE because in that place the value is read as the Unicode
    // marker.
    if (length < 0xFF) {
        *this << uint8_t(length);
    } else if (length < 0xFFFE) {
        *this << uint8_t(0xFF) << uint16_t(length);
    } else if (length < 0xFFFFFFFFu) {
        *this << uint8_t(0xFF) << uint16_t(0xFFFF) << uint32_t(length);
    } else {
        *this << uint8_t(0xFF) << uint16_t(0xFFFF) << uint32_t(0xFFFFFFFFu) << length;
    }
}

// Mirrors WriteStringLength and also accepts lengths without the marker, for which charSize stays
// 1. The length counts characters, so the caller multiplies it by charSize.
uint64_t CArchive::ReadStringLength(int& charSize) {
    charSize = 1;
    uint8_t b;
    *this >> b;
    if (b < 0xFF) return b;
    uint16_t w;
    *this >> w;
    if (w == 0xFFFE) {
        // The Unicode marker: the length form starts over.
        charSize = 2;
        *this >> b;
        if (b < 0xFF) return b;
        *this >> w;
    }
    if (w < 0xFFFF) return w;
    uint32_t d;
    *this >> d;
    if (d < 0xFFFFFFFFu) return d;
    uint64_t q;
    *this >> q;
    return q;
}

CArchive& CArchive::operator<<(const CString& text) {
    CheckWrite();
    const std::u16string& s = text.str();
    WriteStringLength(s.size(), true);
    size_t at = m_out.size();
    // Grows the buffer once and fills it in place, two bytes for each code unit. This goes around
    // Put, so the flush test has to be repeated below.
    m_out.resize(at + 2 * s.size());
    char* p = m_out.data() + at;
    for (char16_t c : s) {
        *p++ = char(c & 0xFF);
        *p++ = char(c >> 8);
    }
    if (m_stream && m_out.size() >= m_bufferSize) Flush();
    return *this;
}

CArchive& CArchive::operator>>(CString& text) {
    int charSize;
    uint64_t length = ReadStringLength(charSize);
    // Checked before anything is sized: a length beyond the stream is its end.
    if (length > GetRemaining() / static_cast<unsigned>(charSize)) Throw(CArchiveException::endOfFile);
    std::string_view bytes = Take(static_cast<size_t>(length) * static_cast<size_t>(charSize));
    // The marker decides the decoding: one-byte text goes through FromAnsi, two-byte text through
    // FromUtf16LE.
    text = charSize == 1 ? CString::FromAnsi(bytes) : CString::FromUtf16LE(bytes);
    return *this;
}

CArchive& CArchive::operator<<(const COleDateTime& date) {
    return *this << static_cast<int32_t>(date.m_status) << date.m_dt;
}

CArchive& CArchive::operator>>(COleDateTime& date) {
    int32_t status;
    double dt;
    *this >> status >> dt;
    date.m_dt = dt;
    // A status outside the known range becomes invalid, so the enum never holds a value without a
    // name.
    date.m_status = (status >= COleDateTime::error && status <= COleDateTime::null)
                        ? static_cast<COleDateTime::DateTimeStatus>(status)
                        : COleDateTime::invalid;
    return *this;
}

// 0xFFFF announces the long form, so the count 65535 itself needs it and is written as FF FF
// followed by four bytes.
void CArchive::WriteCount(DWORD count) {
    if (count < 0xFFFF) {
        *this << uint16_t(count);
    } else {
        *this << uint16_t(0xFFFF) << count;
    }
}

DWORD CArchive::ReadCount() {
    uint16_t w;
    *this >> w;
    if (w != 0xFFFF) return w;
    DWORD d;
    *this >> d;
    return d;
}

CArchive& CArchive::operator<<(const CDWordArray& ids) {
    WriteCount(static_cast<DWORD>(ids.GetSize()));
    for (DWORD v : ids) *this << v;
    return *this;
}

CArchive& CArchive::operator>>(CDWordArray& ids) {
    DWORD count = ReadCount();
    // Tested before the array is sized, so a false count cannot cause a huge allocation. The
    // product is formed in 64 bits and cannot wrap.
    Require(uint64_t(count) * 4);
    // SetSize takes an int, so larger counts are refused before the cast.
    if (count > 0x7FFFFFFFu) Throw(CArchiveException::endOfFile);
    std::string_view b = Take(size_t(count) * 4);
    ids.SetSize(static_cast<int>(count));
    DWORD* out = ids.GetData();
    for (DWORD i = 0; i < count; ++i) out[i] = ReadLE32(b.data() + 4 * i);
    return *this;
}

void CArchive::NextIndex() {
    // The limit keeps indexes well below bit 31, which marks a class in the long tag.
    if (m_mapCount >= kMaxMapCount) Throw(CArchiveException::badIndex);
    ++m_mapCount;
}

// Small indexes fit one word: object 5 is 0x0005 and class 5 is 0x8005. From 0x7FFF on, that word
// announces a 32-bit tag, which also keeps a class index from looking like the new-class tag
// 0xFFFF.
void CArchive::WriteIndexTag(DWORD index, DWORD classBit) {
    if (index < kBigObjectTag) {
        *this << uint16_t(index | (classBit ? kClassTag : 0));
    } else {
        *this << uint16_t(kBigObjectTag) << (index | classBit);
    }
}

void CArchive::WriteClass(const CRuntimeClass* cls) {
    CheckWrite();
    // A class without a schema is never stored, nor one whose name does not fit the form.
    size_t nameLength = std::char_traits<char16_t>::length(cls->m_className);
    if (cls->m_schema == CRuntimeClass::kNoSchema || nameLength >= kMaxClassName) Throw(CArchiveException::badClass);
    // The first mention writes schema and name in full; later ones write only the index.
    auto found = m_storeMap.find(cls);
    if (found != m_storeMap.end()) {
        WriteIndexTag(found->second.index, kBigClassTag);
        return;
    }
    *this << kNewClassTag << uint16_t(cls->m_schema & ~kVersionableSchema) << uint16_t(nameLength);
    std::string name(nameLength, '\0');
    for (size_t i = 0; i < nameLength; ++i) name[i] = char(cls->m_className[i]);
    Write(name.data(), name.size());
    // The index is the count before NextIndex. ReadClass does the same at the same point, and
    // changing one side alone would shift all later references.
    DWORD index = m_mapCount;
    NextIndex();
    m_storeMap.emplace(cls, StoreEntry{index, false});
}

void CArchive::WriteObject(const CObject* ob, Ownership who) {
    CheckWrite();
    if (!ob) {
        *this << kNullTag;
        return;
    }
    // Objects are recognised by address, so those already stored must stay alive while the archive
    // is in use; a new object at a freed address would be taken for the old one.
    auto found = m_storeMap.find(ob);
    if (found != m_storeMap.end()) {
        // The reader would refuse it: an owned object has one place in the stream.
        if (who == owned || found->second.owned) Throw(CArchiveException::badIndex);
        WriteIndexTag(found->second.index, 0);
        return;
    }
    WriteClass(ob->GetRuntimeClass());
    DWORD index = m_mapCount;
    NextIndex();
    // Registered before its contents are written, so a reference back to it from inside becomes an
    // index and not an endless descent.
    m_storeMap.emplace(ob, StoreEntry{index, who == owned});
    // Serialize is one method for both directions and takes a non-const object, hence the cast.
    SerializeNested(const_cast<CObject&>(*ob));
}

void CArchive::SerializeObject(CObject& ob) { ob.Serialize(*this); }

void CArchive::SerializeNested(CObject& ob) {
    if (m_depth >= kMaxNesting) Throw(CArchiveException::genericException);
    ++m_depth;
    // The depth is restored on an exception too; otherwise a caller that catches it would go on
    // with too little nesting left.
    try {
        SerializeObject(ob);
    } catch (...) {
        --m_depth;
        throw;
    }
    --m_depth;
}

const CArchive::LoadEntry& CArchive::Entry(DWORD index, Kind kind) const {
    // A class tag must name a class and an object tag an object still alive.
    if (index >= m_loadArray.size() || m_loadArray[index].kind != kind) Throw(CArchiveException::badIndex);
    // The reference points into m_loadArray and becomes invalid when that grows, so use it before
    // reading anything further.
    return m_loadArray[index];
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema, DWORD* obTag) {
    CheckRead();
    // Slot 0 stands for the null object, so that a real entry's number is also its array index.
    if (m_loadArray.empty()) m_loadArray.push_back(LoadEntry{Kind::null, false, 0, nullptr});
    uint16_t wTag;
    *this >> wTag;
    DWORD tag;
    // Both tag sizes are brought to the 32-bit form with the class bit on top: 0x8005 becomes
    // 0x80000005.
    if (wTag == kBigObjectTag) *this >> tag;
    else tag = (DWORD(wTag & kClassTag) << 16) | (wTag & ~kClassTag);

    // Without the class bit the tag refers to an object or null. That is an answer only for
    // callers that pass obTag, as ReadObject does.
    if (!(tag & kBigClassTag)) {
        if (!obTag) Throw(CArchiveException::badIndex);
        *obTag = tag;
        return nullptr;
    }

    const CRuntimeClass* cls;
    UINT stored;
    if (wTag == kNewClassTag) {
        uint16_t wSchema, nameLength;
        *this >> wSchema >> nameLength;
        // Must precede the copy below, which fills a fixed buffer of this size.
        if (nameLength >= kMaxClassName) Throw(CArchiveException::badClass);
        std::string_view name = Take(nameLength);
        char16_t wide[kMaxClassName];
        for (size_t i = 0; i < name.size(); ++i) wide[i] = char16_t(static_cast<unsigned char>(name[i]));
        cls = CRuntimeClass::FromName(std::u16string_view(wide, name.size()));
        if (!cls) Throw(CArchiveException::badClass);
        stored = wSchema;
        // A stored schema that differs from the current one is accepted only for classes marked
        // versionable; these receive the stored number and must read accordingly.
        if ((cls->m_schema & ~kVersionableSchema) != stored && !(cls->m_schema & kVersionableSchema))
            Throw(CArchiveException::badSchema);
        DWORD index = m_mapCount;
        NextIndex();
        // Entries between the old end and index are filled as gone, so a tag naming one of them is
        // refused.
        m_loadArray.resize(index + 1, LoadEntry{Kind::gone, false, 0, nullptr});
        m_loadArray[index] = LoadEntry{Kind::cls, false, stored, cls};
    } else {
        DWORD index = tag & ~kBigClassTag;
        const LoadEntry& e = Entry(index, Kind::cls);
        cls = static_cast<const CRuntimeClass*>(e.ptr);
        stored = e.schema;
    }
    if (requested && !cls->IsDerivedFrom(requested)) Throw(CArchiveException::badClass);
    if (schema) *schema = stored;
    else m_objectSchema = stored;
    if (obTag) *obTag = tag;
    return cls;
}

// Resolves a tag to null, to an object already loaded, or to a new object that is created and then
// read. A new object belongs to the caller, while a repeated one is only another pointer to the
// same object.
CObject* CArchive::ReadObject(const CRuntimeClass* requested, Ownership who) {
    UINT schema;
    DWORD tag;
    const CRuntimeClass* cls = ReadClass(requested, &schema, &tag);
    if (!cls) {
        if (tag == 0) return nullptr;
        // An owner expects a new object; an owned object has no second holder.
        const LoadEntry& e = Entry(tag, Kind::object);
        if (who == owned || e.owned) Throw(CArchiveException::badIndex);
        auto* ob = static_cast<CObject*>(const_cast<void*>(e.ptr));
        if (requested && !ob->IsKindOf(requested)) Throw(CArchiveException::badClass);
        return ob;
    }

    // Holds the object until loading succeeds, so an exception in its contents frees it.
    std::unique_ptr<CObject> ob(cls->CreateObject());
    if (!ob) throw CMemoryException();
    DWORD index = m_mapCount;
    NextIndex();
    m_loadArray.resize(index + 1, LoadEntry{Kind::gone, false, 0, nullptr});
    // Registered before the contents are read, to match WriteObject and to let inner objects refer
    // back to this one. The entry does not own the object.
    m_loadArray[index] = LoadEntry{Kind::object, who == owned, 0, ob.get()};

    // Nested objects set their own schema, so the outer value is saved here and put back on both
    // ways out.
    UINT saved = m_objectSchema;
    m_objectSchema = schema;
    try {
        SerializeNested(*ob);
    } catch (...) {
        m_objectSchema = saved;
        // The object and whatever it loaded are freed: no reference to them may follow.
        for (size_t i = index; i < m_loadArray.size(); ++i)
            if (m_loadArray[i].kind == Kind::object) m_loadArray[i].kind = Kind::gone;
        throw;
    }
    m_objectSchema = saved;
    // From here on the caller holds the object, while m_loadArray keeps a bare pointer. It must
    // stay alive as long as later tags may refer to it.
    return ob.release();
}

// Reading the schema uses it up: a second call gives 0xFFFFFFFF until another object or class sets
// it. Serialize should fetch it once, before loading nested objects.
UINT CArchive::GetObjectSchema() {
    UINT s = m_objectSchema;
    m_objectSchema = 0xFFFFFFFFu;
    return s;
}
