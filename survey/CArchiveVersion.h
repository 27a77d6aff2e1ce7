// CArchiveVersion: the framework's archive carrying the stream's format
// version, with the model's field kinds and its owning object arrays.
#pragma once

#include <cstdint>

#include "platform/CArchive.h"
#include "survey/TranslationMap.h"

class CObArray;

class CArchiveVersion : public CArchive {
public:
    // The version this system writes, and the one of a stream without marker.
    static constexpr int32_t kCurrentVersion = 503;
    static constexpr int32_t kUnmarkedVersion = 402;

    // The constructors of CArchive; every one registers the model's classes.
    CArchiveVersion();
    explicit CArchiveVersion(std::ostream& out, size_t bufferSize = 4096);
    explicit CArchiveVersion(std::string_view bytes);
    explicit CArchiveVersion(std::string&& bytes);
    explicit CArchiveVersion(std::istream& in);
    ~CArchiveVersion() override = default;

    // The framework's field forms, chained on this archive so that the bool
    // form below stays in reach.
    template <class T>
    CArchiveVersion& operator<<(const T& v) {
        CArchive::operator<<(v);
        return *this;
    }
    template <class T>
    CArchiveVersion& operator>>(T& v) {
        CArchive::operator>>(v);
        return *this;
    }
    // bool: an int32, 1 or 0; any other value than 0 reads as true.
    CArchiveVersion& operator<<(bool v);
    CArchiveVersion& operator>>(bool& v);

    // True when the stream carries the fields added at version.
    bool AtLeast(int32_t version) const { return m_nVersion >= version; }

    // The marker that opens a stream: -version as an int32, written only above
    // 402.
    void WriteVersionMarker();
    // Reads the first int32: a negative one is the marker (the version becomes
    // its negation) and the int32 after it is returned; any other is returned
    // as it is, with the version 402.
    int32_t ReadVersionMarker();

    // int32 count, then per entry in ascending LCID order an int32 LCID and a
    // text. Loading empties the map first; a repeated LCID keeps its first text.
    void SerializeTranslations(TranslationMap& map);

    // Count form, then each element through the object protocol. The array
    // owns its elements: loading deletes what it held, and every element must
    // be null or a new object of expected (any class when expected is null) or
    // of a class derived from it; a back-reference is refused (badIndex), any
    // other class too (badClass). Storing checks the same, so what is written
    // reads back.
    void SerializeArray(CObArray& objects, const CRuntimeClass* expected);

    int32_t m_nVersion = kCurrentVersion;

protected:
    // A CObjet stores itself with this archive's version; other classes through
    // the framework's own serialiser.
    void SerializeObject(CObject& ob) override;
};
