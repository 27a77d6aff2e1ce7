// CArchive: the framework's binary archive in one direction over a byte buffer
// or a stream: little-endian fields, its string, count and date forms, and its
// object protocol with class tags and back-references.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Types.h"

class CObject;
class CString;
class COleDateTime;
class CDWordArray;
struct CRuntimeClass;

class CArchive {
public:
    enum Mode { store = 0, load = 1 };
    // Who holds an object that goes through the protocol. An owned object is
    // written and read once: a back-reference to it, or one read where an
    // owner expects a new object, is refused (badIndex).
    enum Ownership { shared, owned };

    // A schema with this bit accepts any stored schema (GetObjectSchema tells it).
    static constexpr uint32_t kVersionableSchema = 0x80000000u;
    // Objects nested deeper than this inside one another raise genericException
    // either way, so that a hostile stream cannot exhaust the stack.
    static constexpr int kMaxNesting = 256;

    // Storing into the archive's own buffer (GetStoredBytes).
    CArchive();
    // Storing into a stream, in blocks of bufferSize bytes and at Flush.
    explicit CArchive(std::ostream& out, size_t bufferSize = 4096);
    // Loading bytes that outlive the archive.
    explicit CArchive(std::string_view bytes);
    // Loading bytes the archive keeps.
    explicit CArchive(std::string&& bytes);
    // Loading what remains of a stream (read whole at construction).
    explicit CArchive(std::istream& in);
    // A storing stream archive flushes what is left (errors are lost here:
    // call Close to see them).
    virtual ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    // Loading: the bytes not read yet. Storing into memory: the bytes written.
    size_t GetRemaining() const { return m_in.size() - m_pos; }
    std::string_view GetStoredBytes() const { return m_out; }
    void Flush();
    void Close() { Flush(); }

    // Read takes all size bytes or raises endOfFile (reading nothing).
    void Write(const void* data, size_t size);
    void Read(void* data, size_t size);
    // Raises endOfFile unless bytes remain: the check before a buffer is sized
    // from a count read from the stream.
    void Require(uint64_t bytes) const;

    CArchive& operator<<(uint8_t v);
    CArchive& operator<<(int16_t v) { return *this << static_cast<uint16_t>(v); }
    CArchive& operator<<(uint16_t v);
    CArchive& operator<<(int32_t v) { return *this << static_cast<uint32_t>(v); }
    CArchive& operator<<(uint32_t v);
    CArchive& operator<<(uint64_t v);
    CArchive& operator<<(double v);
    // Unicode form: FF FE FF, the length form, UTF-16LE characters.
    CArchive& operator<<(const CString& text);
    // Status as int32, then the automation date as a double.
    CArchive& operator<<(const COleDateTime& date);
    // Count form, then each element as 4 bytes.
    CArchive& operator<<(const CDWordArray& ids);

    CArchive& operator>>(uint8_t& v);
    CArchive& operator>>(int16_t& v);
    CArchive& operator>>(uint16_t& v);
    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(uint32_t& v);
    CArchive& operator>>(uint64_t& v);
    CArchive& operator>>(double& v);
    // The Unicode form, or the 8-bit form read as Windows-1252.
    CArchive& operator>>(CString& text);
    // A status outside the four known ones reads as invalid.
    CArchive& operator>>(COleDateTime& date);
    CArchive& operator>>(CDWordArray& ids);

    // WORD below 0xFFFF, else 0xFFFF and a DWORD.
    void WriteCount(DWORD count);
    DWORD ReadCount();
    // The prefix of a string of length characters (Unicode marker first when asked).
    void WriteStringLength(uint64_t length, bool unicode);
    // The length in characters; charSize becomes 1 or 2.
    uint64_t ReadStringLength(int& charSize);

    // Null is the tag 0; an object written before is its index; any other
    // object is its class (WriteClass), then its own fields.
    void WriteObject(const CObject* ob, Ownership who = shared);
    // Null, an object read before, or a new object of a registered class
    // derived from requested (when given). A new object whose load fails is
    // freed before the exception leaves.
    CObject* ReadObject(const CRuntimeClass* requested, Ownership who = shared);
    // 0xFFFF, schema WORD, name length WORD, ASCII name for a new class; else
    // 0x8000 | index (or 0x7FFF and 0x80000000 | index as a DWORD).
    void WriteClass(const CRuntimeClass* cls);
    // A class tag gives its class; an object tag gives null with the tag in
    // obTag (badIndex when obTag is null).
    const CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, UINT* schema = nullptr,
                                   DWORD* obTag = nullptr);
    // The schema stored with the object being loaded; reading it resets it to
    // 0xFFFFFFFF, as the framework does.
    UINT GetObjectSchema();

protected:
    // How an object writes or reads its fields; a derived archive may route
    // its own classes elsewhere.
    virtual void SerializeObject(CObject& ob);

private:
    enum class Kind : uint8_t { null, cls, object, gone };
    struct LoadEntry {
        Kind kind;
        bool owned;
        UINT schema; // classes only
        const void* ptr;
    };
    struct StoreEntry {
        DWORD index;
        bool owned;
    };

    void CheckWrite() const;
    void CheckRead() const;
    void Put(const void* data, size_t size);
    // A view of the next size bytes, consumed (endOfFile when fewer remain).
    std::string_view Take(size_t size);
    void NextIndex();
    void WriteIndexTag(DWORD index, DWORD classBit);
    void SerializeNested(CObject& ob);
    const LoadEntry& Entry(DWORD index, Kind kind) const;

    Mode m_mode;
    std::ostream* m_stream = nullptr;
    size_t m_bufferSize = 0;
    std::string m_out;
    std::string m_inOwned;
    std::string_view m_in;
    size_t m_pos = 0;
    DWORD m_mapCount = 1; // index 0 is the null pointer
    std::unordered_map<const void*, StoreEntry> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
    UINT m_objectSchema = 0xFFFFFFFFu;
    int m_depth = 0;
};
