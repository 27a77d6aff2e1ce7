// CArchiveVersion: byte layouts of the field kinds and of the object protocol,
// version gates, refusals of damaged streams, truncation and round trips.
#include "survey/CArchiveVersion.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "platform/CArchiveException.h"
#include "platform/CRuntimeClass.h"
#include "survey/ModelClasses.h"
#include "tests/support/ArchiveTestTree.h"
#include "tests/survey/ModelTestSupport.h"
#include "tests/support/FuzzCorpus.h"

// A class record of its own without a schema: never stored.
class ArchTestNoSchema : public CObjet {
    KET_DECLARE_CLASS(ArchTestNoSchema)
};
KET_IMPLEMENT_CLASS(ArchTestNoSchema, CObjet)

namespace {

// Gives the m_cause of a CArchiveException that f throws, or none when f returns normally, so
// tables can compare refusals and successes alike. Exceptions of other types pass through and fail
// the test.
int CauseOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

COleDateTime DateWithStatus(double dt, COleDateTime::DateTimeStatus status) {
    COleDateTime d(dt);
    // Set after construction, so a test can pair the value 0.0 with null or error and see that
    // status and value are stored independently.
    d.SetStatus(status);
    return d;
}

TEST(CArchiveVersion, FieldKindLayouts) {
    CDWordArray ids;
    ids.Add(1);
    ids.Add(0xFFFFFFFFu);
    const struct {
        const char* what;
        std::function<void(CArchiveVersion&)> write;
        // Hex of the expected bytes; the | marks only group the fields and stand for no byte.
        const char* bytes;
    } cases[] = {
        {"int32", [](CArchiveVersion& a) { a << int32_t(-2); }, "FE FF FF FF"},
        {"int16", [](CArchiveVersion& a) { a << int16_t(0x1234); }, "34 12"},
        {"uint8", [](CArchiveVersion& a) { a << uint8_t(0xAB); }, "AB"},
        {"bool true", [](CArchiveVersion& a) { a << true; }, "01 00 00 00"},
        {"bool false", [](CArchiveVersion& a) { a << false; }, "00 00 00 00"},
        {"double", [](CArchiveVersion& a) { a << 1.0; }, "00 00 00 00 00 00 F0 3F"},
        {"empty text", [](CArchiveVersion& a) { a << CString(); }, "FF FE FF 00"},
        {"short text", [](CArchiveVersion& a) { a << CString(u"A\u20AC"); }, "FF FE FF 02 41 00 AC 20"},
        {"valid date", [](CArchiveVersion& a) { a << COleDateTime(2.5); },
         "00 00 00 00 00 00 00 00 00 00 04 40"},
        {"null date", [](CArchiveVersion& a) { a << DateWithStatus(0.0, COleDateTime::null); },
         "02 00 00 00 00 00 00 00 00 00 00 00"},
        {"error date", [](CArchiveVersion& a) { a << DateWithStatus(0.0, COleDateTime::error); },
         "FF FF FF FF 00 00 00 00 00 00 00 00"},
        {"id list", [&](CArchiveVersion& a) { a << ids; }, "02 00 01 00 00 00 FF FF FF FF"},
        {"empty id list", [](CArchiveVersion& a) { a << CDWordArray(); }, "00 00"},
        {"count below escape", [](CArchiveVersion& a) { a.WriteCount(0xFFFE); }, "FE FF"},
        {"count escape", [](CArchiveVersion& a) { a.WriteCount(0xFFFF); }, "FF FF FF FF 00 00"},
        {"8-bit length", [](CArchiveVersion& a) { a.WriteStringLength(3, false); }, "03"},
        {"translations",
         [](CArchiveVersion& a) {
             // 1036 is listed first but 1033 (09 04) is written ahead of 1036 (0C 04): the map
             // stores in key order, so the bytes do not depend on the order of insertion.
             TranslationMap m{{1036, u"B"}, {1033, u""}};
             a.SerializeTranslations(m);
         },
         "02 00 00 00 | 09 04 00 00 FF FE FF 00 | 0C 04 00 00 FF FE FF 01 42 00"},
        {"empty translations",
         [](CArchiveVersion& a) {
             TranslationMap m;
             a.SerializeTranslations(m);
         },
         "00 00 00 00"},
        {"version marker 503", [](CArchiveVersion& a) { a.WriteVersionMarker(); }, "09 FE FF FF"},
        {"no marker at 402",
         [](CArchiveVersion& a) {
             // At 402 the marker is left out altogether, while at 503 it is the negated version as
             // an int32: -503 is FFFFFE09, stored as 09 FE FF FF.
             a.m_nVersion = 402;
             a.WriteVersionMarker();
         },
         ""},
        {"empty object array",
         [](CArchiveVersion& a) {
             CObArray none;
             a.SerializeArray(none, nullptr);
         },
         "00 00"},
    };
    // Both sides go through ToHexText, so a mismatch prints as hex and spacing in the table does
    // not matter.
    for (const auto& c : cases) EXPECT_EQ(ToHexText(StoredBytes(503, c.write)), ToHexText(HexBytes(c.bytes))) << c.what;
}

// FF FE FF opens a Unicode text, and the shortest length form follows: one byte up to 254, FF and
// a WORD up to 0xFFFD, FF FF FF and a DWORD from 0xFFFE on. The opening itself reads as an FF byte
// and the WORD 0xFFFE, which is why 0xFFFE cannot serve as a WORD length.
TEST(CArchiveVersion, LongTextLengthForms) {
    const struct {
        int length;
        const char* prefix;
    } cases[] = {
        {254, "FF FE FF FE"},
        {255, "FF FE FF FF FF 00"},
        {0xFFFD, "FF FE FF FF FD FF"},
        {0xFFFE, "FF FE FF FF FF FF FE FF 00 00"},
        {0x10000, "FF FE FF FF FF FF 00 00 01 00"},
    };
    for (const auto& c : cases) {
        CString text(u'x', c.length);
        std::string bytes = StoredBytes(503, [&](CArchiveVersion& a) { a << text; });
        std::string prefix = HexBytes(c.prefix);
        // Each UTF-16 unit takes two bytes and no terminator follows: 255 units need 6 + 510 = 516
        // bytes. This is an ASSERT because the substr and the indexing below rely on that size.
        ASSERT_EQ(bytes.size(), prefix.size() + 2 * size_t(c.length)) << c.length;
        EXPECT_EQ(ToHexText(bytes.substr(0, prefix.size())), ToHexText(prefix)) << c.length;
        EXPECT_EQ(bytes[prefix.size()], 'x');
        EXPECT_EQ(bytes[prefix.size() + 1], '\0');
        CArchiveVersion in(bytes);
        CString back;
        in >> back;
        EXPECT_EQ(back, text) << c.length;
        EXPECT_EQ(in.GetRemaining(), 0u);
    }
}

// Reading accepts more than writing produces: 8-bit texts, and lengths in a longer form than they
// need. An 8-bit length of FF passes on to a WORD, a WORD of FFFF to a DWORD, and a DWORD of
// FFFFFFFF to a 64-bit length, so seven FF bytes come before the longest form.
TEST(CArchiveVersion, TextForms) {
    const struct {
        const char* bytes;
        std::u16string text;
    } cases[] = {
        {"FF FE FF 00", u""},
        {"00", u""},
        {"03 41 80 E9", u"A\u20AC\u00E9"}, // 8-bit form through Windows-1252
        {"02 81 9F", u"\u0081\u0178"},
        {"FF 02 00 41 42", u"AB"},                                  // 8-bit, WORD length
        {"FF FF FF 02 00 00 00 41 42", u"AB"},                      // 8-bit, DWORD length
        {"FF FF FF FF FF FF FF 02 00 00 00 00 00 00 00 41 42", u"AB"}, // 8-bit, 64-bit length
        {"FF FE FF FF 01 00 41 00", u"A"},                          // Unicode, WORD length
        {"FF FE FF FF FF FF 02 00 00 00 3D D8 00 DE", u"\U0001F600"}, // Unicode, DWORD length
    };
    // Lengths count UTF-16 units, so the single character U+1F600 has length 2 (D83D DE00). Byte
    // 81, which Windows-1252 leaves undefined, loads as U+0081 and is not dropped or replaced.
    for (const auto& c : cases) {
        CArchiveVersion in(HexBytes(c.bytes));
        // Starts non-empty so that a read which leaves the old text in place is caught, above all
        // with the two empty forms.
        CString text(u"old");
        in >> text;
        EXPECT_EQ(text.str(), c.text) << c.bytes;
        EXPECT_EQ(in.GetRemaining(), 0u) << c.bytes;
    }
}

TEST(CArchiveVersion, ReadsCountsDatesBoolsAndIds) {
    {
        // A WORD of FFFF announces a DWORD count, so 0xFFFF itself can only come in the long form.
        // The final 7 is read correctly only if the counts before it took exactly 2, 6 and 6
        // bytes.
        CArchiveVersion in(HexBytes("FE FF | FF FF FF FF 00 00 | FF FF 05 00 00 00 | 07 00"));
        EXPECT_EQ(in.ReadCount(), 0xFFFEu);
        EXPECT_EQ(in.ReadCount(), 0xFFFFu);
        EXPECT_EQ(in.ReadCount(), 5u); // the escape needs not be minimal
        EXPECT_EQ(in.ReadCount(), 7u);
    }
    {
        // A date is a 32-bit status and then a double, 12 bytes in all. Status 1 loads as invalid
        // and the unknown status 7 falls back to invalid too; in both cases the value, 2.5 or 1.0,
        // is kept.
        CArchiveVersion in(HexBytes("01 00 00 00 00 00 00 00 00 00 04 40 | 07 00 00 00 00 00 00 00 00 00 F0 3F"));
        COleDateTime a, b;
        in >> a >> b;
        EXPECT_EQ(a.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(a.m_dt, 2.5);
        EXPECT_EQ(b.GetStatus(), COleDateTime::invalid); // no such status
        EXPECT_EQ(b.m_dt, 1.0);
    }
    {
        // A bool fills four bytes and a bit set in any of them means true: the third value has
        // just its top bit set, which a test of the low byte alone would miss.
        CArchiveVersion in(HexBytes("02 00 00 00 | 00 00 00 00 | 00 00 00 80"));
        bool a = false, b = true, c = false;
        in >> a >> b >> c;
        EXPECT_TRUE(a);
        EXPECT_FALSE(b);
        EXPECT_TRUE(c);
    }
    {
        CArchiveVersion in(HexBytes("03 00 01 00 00 00 02 00 00 00 FF FF FF FF"));
        CDWordArray ids;
        // The 9 has to vanish: loading replaces the list and does not append to it, so three ids
        // are expected and not four.
        ids.Add(9);
        in >> ids;
        ASSERT_EQ(ids.GetSize(), 3);
        EXPECT_EQ(ids[0], 1u);
        EXPECT_EQ(ids[1], 2u);
        EXPECT_EQ(static_cast<int32_t>(ids[2]), -1);
    }
    {
        // A repeated LCID keeps its first text; loading empties the map first.
        CArchiveVersion in(HexBytes("02 00 00 00 09 04 00 00 01 41 09 04 00 00 01 42"));
        TranslationMap m{{7, u"gone"}};
        in.SerializeTranslations(m);
        EXPECT_EQ(m, (TranslationMap{{1033, u"A"}}));
    }
}

// In the marked cases the first int32 is the negated version (FFFFFE66 is -410), and the value
// returned is the int32 after it. Without a marker the first int32 is itself the returned value
// and the version becomes 402, so a caller gets the stream's first number either way.
TEST(CArchiveVersion, VersionMarker) {
    const struct {
        const char* bytes;
        int32_t first;
        int32_t version;
    } cases[] = {
        {"09 FE FF FF 07 00 00 00", 7, 503},
        {"07 00 00 00", 7, 402},
        {"00 00 00 00", 0, 402},
        {"66 FE FF FF F9 FF FF FF", -7, 410},
    };
    for (const auto& c : cases) {
        CArchiveVersion in(HexBytes(c.bytes));
        // 1 matches no expected version, so a path that forgets to set the version cannot pass by
        // luck.
        in.m_nVersion = 1;
        EXPECT_EQ(in.ReadVersionMarker(), c.first) << c.bytes;
        EXPECT_EQ(in.m_nVersion, c.version) << c.bytes;
    }
    CArchiveVersion fresh;
    EXPECT_EQ(fresh.m_nVersion, 503);
}

// The class record of a new class as hex: tag, schema 1, name length, ASCII name.
std::string NewClass(std::string_view name, int schema = 1) {
    std::string bytes = HexBytes("FF FF");
    // Schema and name length are WORDs here with a zero high byte, so both must stay below 256.
    // For CObjet the result is FF FF, 01 00, 06 00 and the six letters.
    bytes += char(schema);
    bytes += '\0';
    bytes += char(name.size());
    bytes += '\0';
    bytes += name;
    return ToHexText(bytes);
}

// The fields of a default ArchTestNode before its children.
const char* const kNodeHead =
    "00 00 00 00 | 00 00 | 00 | 00 00 00 00 | 00 00 00 00 00 00 00 00 | FF FE FF 00 |"
    "00 00 00 00 00 00 00 00 00 00 00 00 | 00 00 | 00 00 00 00";

// Reads objects one after the other (a failing read does not stop the next);
// frees what was read and gives the cause of the last read.
int CauseOfLastRead(const std::string& bytes, const std::vector<const CRuntimeClass*>& reads) {
    CArchiveVersion in(bytes);
    // A set, because a back-reference gives a pointer that was already read, and deleting it once
    // per read would free it twice. A null object may be in it as well, which delete ignores.
    std::set<CObject*> got;
    int cause = CArchiveException::none;
    for (const CRuntimeClass* requested : reads) {
        cause = CauseOf([&] { got.insert(in.ReadObject(requested)); });
    }
    for (CObject* ob : got) delete ob;
    return cause;
}

TEST(CArchiveVersion, ObjectProtocolBytes) {
    CObjet a, b;
    // Classes and objects draw their indexes from one sequence that starts at 1, and tag 0 is
    // null. A tag with its top bit set (01 80) names a known class and starts a new object of it;
    // without the bit (02 00) it names an object already written. CObjet has no field bytes here,
    // so only tags follow the class record.
    std::string bytes = StoredBytes(503, [&](CArchiveVersion& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.WriteObject(nullptr);
        ar.WriteObject(&b);
    });
    // Class 1, objects 2 and 3: a new class, an object back-ref, a class back-ref, null.
    EXPECT_EQ(ToHexText(bytes), NewClass("CObjet") + " 02 00 01 80 00 00 03 00");

    CArchiveVersion in(bytes);
    // Only the first read of each object gets an owner. ra2 and rb2 are the same pointers again,
    // and a second unique_ptr would delete them twice.
    std::unique_ptr<CObject> ra(in.ReadObject(RuntimeClassOf<CObjet>()));
    CObject* ra2 = in.ReadObject(RuntimeClassOf<CObjet>());
    std::unique_ptr<CObject> rb(in.ReadObject(nullptr));
    CObject* rnull = in.ReadObject(nullptr);
    CObject* rb2 = in.ReadObject(nullptr);
    EXPECT_EQ(ra->GetRuntimeClass(), RuntimeClassOf<CObjet>());
    EXPECT_EQ(ra2, ra.get());
    EXPECT_NE(rb.get(), ra.get());
    EXPECT_EQ(rnull, nullptr);
    EXPECT_EQ(rb2, rb.get());
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(CArchiveVersion, ObjectArrayWithPlainClassAndNull) {
    ArchTestBox box;
    box.m_tag = 9;
    auto* plain = new ArchTestPlain;
    plain->m_value = 5;
    // The box deletes its elements, so they are made with new although the box itself is on the
    // stack.
    box.m_items.Add(plain);
    box.m_items.Add(nullptr);
    box.m_items.Add(new CObjet);
    std::string bytes = StoredBytes(503, [&](CArchiveVersion& ar) { ar.WriteObject(&box); });
    // After the m_tag of 9 comes the count 03 00, which includes the null; the null keeps its
    // place as the tag 00 00 between the 5 of the plain object and the record of CObjet.
    EXPECT_EQ(ToHexText(bytes), NewClass("ArchTestBox") + " 09 00 00 00 03 00 " + NewClass("ArchTestPlain") +
                                " 05 00 00 00 00 00 " + NewClass("CObjet"));

    CArchiveVersion in(bytes);
    std::unique_ptr<CObject> back(in.ReadObject(RuntimeClassOf<ArchTestBox>()));
    auto* rbox = static_cast<ArchTestBox*>(back.get());
    EXPECT_EQ(rbox->m_tag, 9);
    ASSERT_EQ(rbox->m_items.GetSize(), 3);
    ASSERT_TRUE(rbox->m_items[0]->IsKindOf(RuntimeClassOf<ArchTestPlain>()));
    EXPECT_EQ(static_cast<ArchTestPlain*>(rbox->m_items[0])->m_value, 5);
    EXPECT_EQ(rbox->m_items[1], nullptr);
    EXPECT_EQ(rbox->m_items[2]->GetRuntimeClass(), RuntimeClassOf<CObjet>());
}

TEST(CArchiveVersion, BigIndexEscapes) {
    // Class 1 and objects 2..0x7FFE take small tags; 0x7FFF is the first
    // index that needs the escape, as an object and as a class.
    std::vector<std::unique_ptr<CObjet>> objects;
    for (int i = 0; i < 0x7FFD; ++i) objects.push_back(std::make_unique<CObjet>());
    ArchTestPlain plainA, plainB;
    std::string bytes = StoredBytes(503, [&](CArchiveVersion& ar) {
        for (int i = 0; i < 0x7FFD; ++i) ar.WriteObject(objects[size_t(i)].get()); // objects 2..0x7FFE
        ar.WriteObject(&plainA);                                                    // class 0x7FFF, object 0x8000
        ar.WriteObject(&plainB);                                                    // class back-ref 0x7FFF
        ar.WriteObject(&plainA);                                                    // object back-ref 0x8000
        ar.WriteObject(objects[0x7FFC].get());                                      // object back-ref 0x7FFE
    });
    // The tail starts at plainB. 7FFF is the escape word and a DWORD follows, whose top bit marks
    // a class: 80007FFF is class 0x7FFF, and plainB's value 0 comes after it. 00008000 lacks the
    // bit and is object 0x8000, while 7FFE still fits the short form.
    std::string tail = HexBytes("FF 7F FF 7F 00 80 00 00 00 00 | FF 7F 00 80 00 00 | FE 7F");
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(ToHexText(bytes.substr(bytes.size() - tail.size())), ToHexText(tail));

    CArchiveVersion in(bytes);
    std::vector<std::unique_ptr<CObject>> read;
    for (int i = 0; i < 0x7FFD; ++i) read.emplace_back(in.ReadObject(RuntimeClassOf<CObjet>()));
    read.emplace_back(in.ReadObject(nullptr));
    read.emplace_back(in.ReadObject(nullptr));
    // read[0x7FFD] is the loaded plainA and read[0x7FFE] the loaded plainB. Both back-references
    // return pointers that read already owns, so they are compared and not added to it.
    EXPECT_EQ(in.ReadObject(nullptr), read[0x7FFD].get());
    EXPECT_EQ(in.ReadObject(nullptr), read[0x7FFC].get());
    EXPECT_EQ(read[0x7FFE]->GetRuntimeClass(), RuntimeClassOf<ArchTestPlain>());
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(CArchiveVersion, DamagedStreamsAreRefused) {
    // A null request accepts an object of whatever class the stream names, so such a case fails
    // for its damage and not for the class asked for.
    const CRuntimeClass* any = nullptr;
    const CRuntimeClass* node = RuntimeClassOf<ArchTestNode>();
    // Read first, this record takes class index 1 and object index 2. That makes 02 80 a class tag
    // pointing at an object and 01 00 an object tag pointing at a class, and both must end in
    // badIndex.
    const std::string cobjet = NewClass("CObjet");
    // Read first, the box is object 2 under class 1, and a CObjet inside it is object 4 under
    // class 3. So 02 00 as an element names the owner and 04 00 a sibling. Array elements have to
    // be new objects or null, since an element reached by a back-reference would end up with two
    // owners.
    const std::string box = NewClass("ArchTestBox");
    const struct {
        const char* what;
        std::string bytes;
        // One class to request per read. Cases with two reads use the first to fill the index
        // table, and only the cause of the second is compared.
        std::vector<const CRuntimeClass*> reads;
        int cause;
    } cases[] = {
        {"unknown class", NewClass("CUnknown"), {any}, CArchiveException::badClass},
        {"unregistered framework class", NewClass("CObject"), {any}, CArchiveException::badClass},
        {"name of 64 characters", "FF FF 01 00 40 00 " + ToHexText(std::string(64, 'A')), {any},
         CArchiveException::badClass},
        {"other schema", NewClass("CObjet", 2), {any}, CArchiveException::badSchema},
        {"object index beyond", "05 00", {any}, CArchiveException::badIndex},
        {"class index 0", "00 80", {any}, CArchiveException::badIndex},
        {"class index beyond", "FF 7F 09 00 00 80", {any}, CArchiveException::badIndex},
        {"class tag naming an object", cobjet + " 02 80", {any, any}, CArchiveException::badIndex},
        {"object tag naming a class", cobjet + " 01 00", {any, any}, CArchiveException::badIndex},
        {"big object tag naming a class", cobjet + " FF 7F 01 00 00 00", {any, any}, CArchiveException::badIndex},
        {"big class tag naming an object", cobjet + " FF 7F 02 00 00 80", {any, any},
         CArchiveException::badIndex},
        {"class other than requested", cobjet, {node}, CArchiveException::badClass},
        {"back-reference of another class", cobjet + " 02 00", {any, node}, CArchiveException::badClass},
        {"array element naming its owner", box + " 00 00 00 00 01 00 02 00", {any}, CArchiveException::badIndex},
        {"array element naming a sibling", box + " 00 00 00 00 02 00 " + cobjet + " 04 00", {any},
         CArchiveException::badIndex},
        {"array element naming an earlier object", cobjet + " " + box + " 00 00 00 00 01 00 02 00", {any, any},
         CArchiveException::badIndex},
        {"reference to an owned element", box + " 00 00 00 00 01 00 " + cobjet + " 04 00", {any, any},
         CArchiveException::badIndex},
        {"array element of a foreign class", NewClass("ArchTestNode") + " " + kNodeHead + " 01 00 " + box, {any},
         CArchiveException::badClass},
        {"derived array element and null", NewClass("ArchTestNode") + " " + kNodeHead + " 02 00 " +
                                               NewClass("ArchTestLeaf") + " " + kNodeHead +
                                               " 00 00 FF FF FF FF FF FE FF 00 00 00 FF FF FF FF",
         {any}, CArchiveException::none},
        {"reference to an object whose load failed", box + " 00 00 00 00 01 00 " + NewClass("CUnknown") + " 02 00",
         {any, any}, CArchiveException::badIndex},
    };
    // One case expects none: a leaf and a null in an array of nodes. It shows that the class check
    // which refuses a box there still lets derived classes and nulls through.
    for (const auto& c : cases) EXPECT_EQ(CauseOfLastRead(HexBytes(c.bytes), c.reads), c.cause) << c.what;
}

// The id list claims 0x7FFFFFFF entries with a single DWORD left, and the class name six letters
// with two left. Both have to end as endOfFile; a reader that allocated by the claimed count first
// could ask for gigabytes on a stream of ten bytes.
TEST(CArchiveVersion, CountsBeyondTheStreamRaiseEndOfFile) {
    const struct {
        const char* what;
        const char* bytes;
        std::function<void(CArchiveVersion&)> read;
    } cases[] = {
        {"id list", "FF FF FF FF FF 7F 01 00 00 00", [](CArchiveVersion& a) { CDWordArray ids; a >> ids; }},
        {"Unicode text", "FF FE FF FF FF FF FF FF FF 7F 41 00", [](CArchiveVersion& a) { CString t; a >> t; }},
        {"8-bit text", "FF FF FF FE FF FF FF 41", [](CArchiveVersion& a) { CString t; a >> t; }},
        {"64-bit text length", "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF",
         [](CArchiveVersion& a) { CString t; a >> t; }},
        {"translations", "FF FF FF 7F 09 04 00 00 00",
         [](CArchiveVersion& a) { TranslationMap m; a.SerializeTranslations(m); }},
        {"object array", "FF FF 00 00 00 40 00 00",
         [](CArchiveVersion& a) { CObArray o; a.SerializeArray(o, nullptr); }},
        {"class name", "FF FF 01 00 06 00 43 4F", [](CArchiveVersion& a) { delete a.ReadObject(nullptr); }},
        {"int32", "01 02 03", [](CArchiveVersion& a) { int32_t v; a >> v; }},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh archive, as a failed read may leave the position anywhere.
        CArchiveVersion in(HexBytes(c.bytes));
        EXPECT_EQ(CauseOf([&] { c.read(in); }), CArchiveException::endOfFile) << c.what;
    }
}

TEST(CArchiveVersion, WrongDirectionAndStoringRefusals) {
    CArchiveVersion loading(HexBytes("00 00"));
    CArchiveVersion storing;
    CObjet a;
    CObjet b;
    ArchTestBox box;
    box.m_items.Add(new CObjet);
    ArchTestNode node;
    // A box is no ArchTestNode, so storing this node meets an element that the class given for
    // m_children forbids.
    node.m_children.Add(new ArchTestBox);
    const struct {
        const char* what;
        std::function<void()> run;
        int cause;
    } cases[] = {
        {"write to a loading archive", [&] { loading << int32_t(1); }, CArchiveException::readOnly},
        {"object to a loading archive", [&] { loading.WriteObject(&a); }, CArchiveException::readOnly},
        {"read from a storing archive", [&] { int32_t v; storing >> v; }, CArchiveException::writeOnly},
        {"object from a storing archive", [&] { storing.ReadObject(nullptr); }, CArchiveException::writeOnly},
        {"element written before",
         [&] {
             CArchiveVersion ar;
             CObArray list;
             // A CObArray does not delete its elements, so the stack objects a and b can be listed
             // in one.
             list.Add(&a);
             // This gives the object an index, so the array below could only store a
             // back-reference to it. Storing refuses that just as loading does, which keeps
             // streams from being written that could not be read again.
             ar.WriteObject(&a);
             ar.SerializeArray(list, nullptr);
         },
         CArchiveException::badIndex},
        {"one element twice",
         [&] {
             CArchiveVersion ar;
             CObArray list;
             list.Add(&b);
             // The first entry is new, the second would be a back-reference to it; loaded back,
             // the array would hold one object twice and free it twice.
             list.Add(&b);
             ar.SerializeArray(list, nullptr);
         },
         CArchiveException::badIndex},
        {"shared reference to an owned element",
         [&] {
             CArchiveVersion ar;
             // The box stores its element as owned, and from then on the element may not be
             // referred to from elsewhere, not even by a later top-level write.
             ar.WriteObject(&box);
             ar.WriteObject(box.m_items[0]);
         },
         CArchiveException::badIndex},
        {"element of a foreign class", [&] { CArchiveVersion ar; ar.WriteObject(&node); },
         CArchiveException::badClass},
        {"class that is never stored", [&] { ArchTestNoSchema n; CArchiveVersion ar; ar.WriteObject(&n); },
         CArchiveException::badClass},
    };
    for (const auto& c : cases) EXPECT_EQ(CauseOf(c.run), c.cause) << c.what;

    // A refused array writes nothing.
    CArchiveVersion ar;
    CObArray mixed;
    mixed.Add(&a);
    EXPECT_EQ(CauseOf([&] { ar.SerializeArray(mixed, RuntimeClassOf<ArchTestNode>()); }),
              CArchiveException::badClass);
    // The class check has to run before the count is written; otherwise two bytes of a refused
    // array would remain in the stream.
    EXPECT_EQ(ar.GetStoredBytes().size(), 0u);
}

// A tree with every field kind, derived classes, nulls, a plain class and
// objects that count themselves.
std::unique_ptr<ArchTestBox> RichTree() {
    auto box = std::make_unique<ArchTestBox>();
    box->m_tag = -3;
    auto* root = new ArchTestNode;
    root->m_id = 0x12345678;
    root->m_small = -2;
    root->m_byte = 0xFE;
    root->m_flag = true;
    root->m_value = -0.125;
    // 300 units are beyond the one-byte length, so the tree also covers the WORD form inside an
    // object.
    root->m_name = CString(u'n', 300);
    root->m_date = COleDateTime(2020, 2, 29, 13, 14, 15);
    root->m_ids.Add(7);
    root->m_ids.Add(0xFFFFFFFFu);
    root->m_captions = {{1033, u"Hello"}, {1036, u"Bonjour \u00E0 tous"}, {0, u""}};
    root->m_late = 42;
    auto* leaf = new ArchTestLeaf;
    leaf->m_id = 2;
    leaf->m_note = u"note";
    leaf->m_captions = {{1031, u"Hallo"}};
    auto* inner = new ArchTestNode;
    inner->m_id = 3;
    // A leaf two arrays deep: its class was already recorded by the leaf before it, so this one is
    // stored through a class back-reference.
    inner->m_children.Add(new ArchTestLeaf);
    root->m_children.Add(leaf);
    root->m_children.Add(nullptr);
    root->m_children.Add(inner);
    // The box owns root from here on, and root owns its children, so freeing the box frees the
    // whole tree.
    box->m_items.Add(root);
    auto* plain = new ArchTestPlain;
    plain->m_value = 77;
    box->m_items.Add(plain);
    // With the second one below, the tree holds two counted objects. The truncation test takes
    // this number as its baseline for s_live, so adding or removing one here means changing it
    // there.
    box->m_items.Add(new ArchTestCounted);
    box->m_items.Add(nullptr);
    box->m_items.Add(new ArchTestCounted);
    return box;
}

// Marker, the tree, the tree again (a back-reference) and a date.
std::string StoredStream(ArchTestBox& tree, int32_t version) {
    return StoredBytes(version, [&](CArchiveVersion& ar) {
        ar.WriteVersionMarker();
        // A small positive number right after the marker. At 402 no marker is written, and this
        // value is then the first int32 that ReadVersionMarker finds and returns.
        ar << int32_t(11);
        ar.WriteObject(&tree);
        // The tree is class 1 and object 2, so the second write adds just the two bytes 02 00.
        ar.WriteObject(&tree);
        ar << COleDateTime(1.5);
    });
}

// Reads what StoredStream wrote and writes it again.
std::string Reloaded(const std::string& bytes, int32_t* versionRead = nullptr) {
    CArchiveVersion in(bytes);
    int32_t first = in.ReadVersionMarker();
    std::unique_ptr<CObject> tree(in.ReadObject(RuntimeClassOf<ArchTestBox>()));
    CObject* again = in.ReadObject(RuntimeClassOf<ArchTestBox>());
    COleDateTime date;
    in >> date;
    EXPECT_EQ(first, 11);
    // The second read has to return the same pointer and not a copy; tree stays the only owner.
    EXPECT_EQ(again, tree.get());
    EXPECT_EQ(in.GetRemaining(), 0u);
    if (versionRead) *versionRead = in.m_nVersion;
    // Written at the version the stream was read with, so a 402 stream goes out as 402 again,
    // without a marker or m_late, and can be compared byte for byte.
    return StoredStream(static_cast<ArchTestBox&>(*tree), in.m_nVersion);
}

TEST(CArchiveVersion, RoundTripsAtBothVersions) {
    auto tree = RichTree();
    for (int32_t version : {503, 402}) {
        std::string bytes = StoredStream(*tree, version);
        int32_t versionRead = 0;
        EXPECT_EQ(ToHexText(Reloaded(bytes, &versionRead)), ToHexText(bytes)) << version;
        EXPECT_EQ(versionRead, version);
    }

    // Equal bytes alone would not notice a field that both directions leave out, so the loaded
    // values are compared with those RichTree set.
    CArchiveVersion in(StoredStream(*tree, 503));
    in.ReadVersionMarker();
    std::unique_ptr<CObject> back(in.ReadObject(nullptr));
    const auto& box = static_cast<const ArchTestBox&>(*back);
    ASSERT_EQ(box.m_items.GetSize(), 5);
    const auto& root = static_cast<const ArchTestNode&>(*box.m_items[0]);
    EXPECT_EQ(root.m_id, 0x12345678);
    EXPECT_EQ(root.m_small, -2);
    EXPECT_EQ(root.m_byte, 0xFE);
    EXPECT_TRUE(root.m_flag);
    EXPECT_EQ(root.m_value, -0.125);
    EXPECT_EQ(root.m_name, CString(u'n', 300));
    EXPECT_EQ(root.m_date, COleDateTime(2020, 2, 29, 13, 14, 15));
    EXPECT_EQ(root.m_ids, static_cast<ArchTestNode&>(*tree->m_items[0]).m_ids);
    EXPECT_EQ(root.m_captions.at(1036), CString(u"Bonjour \u00E0 tous"));
    EXPECT_EQ(root.m_late, 42);
    ASSERT_EQ(root.m_children.GetSize(), 3);
    EXPECT_EQ(static_cast<ArchTestLeaf*>(root.m_children[0])->m_note, CString(u"note"));
    EXPECT_EQ(root.m_children[1], nullptr);
    EXPECT_EQ(static_cast<ArchTestNode*>(root.m_children[2])->m_children.GetSize(), 1);
}

TEST(CArchiveVersion, VersionGates) {
    ArchTestNode node;
    node.m_late = 5;
    std::string at503 = StoredBytes(503, [&](CArchiveVersion& ar) { ar.WriteVersionMarker(); ar.WriteObject(&node); });
    std::string at402 = StoredBytes(402, [&](CArchiveVersion& ar) { ar.WriteVersionMarker(); ar.WriteObject(&node); });
    // The marker and the field of 503 are what 402 leaves out.
    EXPECT_EQ(ToHexText(at503), "09 FE FF FF " + ToHexText(at402) + " 05 00 00 00");

    CArchiveVersion in(at402 + HexBytes("00 00 00 00")); // an interview number after the object
    in.m_nVersion = 402; // as an unmarked stream sets it
    std::unique_ptr<CObject> back(in.ReadObject(nullptr));
    // The value is neither the 5 of the stored node nor the 0 that follows the object: at 402 the
    // load leaves m_late at its initial -1 and the four extra bytes unread. Reading the field
    // anyway would swallow the number that belongs to the caller.
    EXPECT_EQ(static_cast<ArchTestNode&>(*back).m_late, -1);
    EXPECT_EQ(in.GetRemaining(), 4u);
}

TEST(CArchiveVersion, EveryTruncationRaisesEndOfFileAndFreesWhatWasRead) {
    auto tree = RichTree();
    // Both come from tree itself, which stays alive through the loop, so 2 means that nothing of a
    // partial load is left.
    ASSERT_EQ(ArchTestCounted::s_live, 2);
    std::string bytes = StoredStream(*tree, 503);
    // Stops one byte short of the full stream, the only length that loads without an error. The
    // cuts fall in the marker, in tags, within fields, in the back-reference and in the final
    // date.
    for (size_t length = 0; length < bytes.size(); ++length) {
        CArchiveVersion in(std::string_view(bytes).substr(0, length));
        std::unique_ptr<CObject> first, second;
        int cause = CauseOf([&] {
            in.ReadVersionMarker();
            // first is declared outside the lambda, so a tree that loaded whole before a cut in
            // the back-reference or the date still has an owner when the exception leaves.
            first.reset(in.ReadObject(RuntimeClassOf<ArchTestBox>()));
            CObject* again = in.ReadObject(RuntimeClassOf<ArchTestBox>());
            EXPECT_EQ(again, first.get());
            COleDateTime date;
            in >> date;
        });
        ASSERT_EQ(cause, CArchiveException::endOfFile) << length;
        first.reset();
        // For a cut inside the tree, ReadObject threw and returned nothing, so it has to free the
        // half-read objects itself. A count of 3 or 4 would mean that counted objects were left
        // behind.
        ASSERT_EQ(ArchTestCounted::s_live, 2) << length;
    }
}

TEST(CArchiveVersion, FileStreamsCarryTheSameBytes) {
    auto tree = RichTree();
    std::string memory = StoredStream(*tree, 503);
    std::ostringstream file;
    {
        CArchiveVersion out(file, 7);
        // These calls repeat those of StoredStream in the same order, as the two results are
        // compared whole; a change to one has to be made in the other.
        out.WriteVersionMarker();
        out << int32_t(11);
        out.WriteObject(tree.get());
        out.WriteObject(tree.get());
        out << COleDateTime(1.5);
        // Closed before file.str() is taken, so the comparison sees everything the archive had to
        // write.
        out.Close();
    }
    EXPECT_EQ(ToHexText(file.str()), ToHexText(memory));

    std::istringstream source(memory);
    CArchiveVersion in(source);
    EXPECT_EQ(in.ReadVersionMarker(), 11);
    std::unique_ptr<CObject> back(in.ReadObject(RuntimeClassOf<ArchTestBox>()));
    EXPECT_EQ(static_cast<ArchTestBox&>(*back).m_tag, -3);
}

TEST(CArchiveVersion, NestingIsBounded) {
    // Boxes inside boxes: one level within the bound, then one beyond it.
    for (int depth : {CArchive::kMaxNesting, CArchive::kMaxNesting + 1}) {
        std::string bytes = HexBytes(NewClass("ArchTestBox") + " 00 00 00 00 01 00");
        // Each further level is the class back-reference 01 80, an m_tag of 0 and a count of 1,
        // and the null after the loop fills the innermost box. At depth 2 that is one box holding
        // a box that holds a null.
        for (int i = 1; i < depth; ++i) bytes += HexBytes("01 80 00 00 00 00 01 00");
        bytes += HexBytes("00 00");
        CArchiveVersion in(bytes);
        std::unique_ptr<CObject> back;
        int cause = CauseOf([&] { back.reset(in.ReadObject(nullptr)); });
        EXPECT_EQ(cause, depth > CArchive::kMaxNesting ? CArchiveException::genericException
                                                        : CArchiveException::none)
            << depth;

        // Only the depth within the bound gives an object; for the deeper one the read threw and
        // back stayed null.
        if (back) {
            std::string again = StoredBytes(503, [&](CArchiveVersion& ar) { ar.WriteObject(back.get()); });
            EXPECT_EQ(ToHexText(again), ToHexText(bytes));
            // One more level is refused when written too.
            auto outer = std::make_unique<ArchTestBox>();
            // release passes the loaded tree to outer, which now owns it and is kMaxNesting + 1
            // levels deep, the same depth that loading refuses.
            outer->m_items.Add(back.release());
            EXPECT_EQ(CauseOf([&] { StoredBytes(503, [&](CArchiveVersion& ar) { ar.WriteObject(outer.get()); }); }),
                      CArchiveException::genericException);
        }
    }
}

TEST(CArchiveVersion, SchemaOfTheObjectBeingLoaded) {
    CArchiveVersion in(HexBytes(NewClass("CObjet")));
    std::unique_ptr<CObject> back(in.ReadObject(nullptr));
    EXPECT_EQ(in.GetObjectSchema(), 0xFFFFFFFFu); // restored once the load ended
}

TEST(ModelClasses, EveryRecordIsStorableAndRegistered) {
    RegisterModelClasses();
    // An ASSERT, since the next line indexes the first record.
    ASSERT_FALSE(ModelClassRecords().empty());
    EXPECT_EQ(ModelClassRecords()[0], RuntimeClassOf<CObjet>());
    for (const CRuntimeClass* cls : ModelClassRecords()) {
        EXPECT_NE(cls->m_schema, CRuntimeClass::kNoSchema) << CString(cls->m_className).ToUtf8();
        // The lookup has to return this very record, so two classes that share a name would fail
        // here for at least one of them.
        EXPECT_EQ(CRuntimeClass::FromName(cls->m_className), cls);
        std::unique_ptr<CObject> ob(cls->CreateObject());
        ASSERT_NE(ob, nullptr);
        // A record whose objects report another class, such as their base, would have them stored
        // under the wrong name.
        EXPECT_EQ(ob->GetRuntimeClass(), cls);
        EXPECT_TRUE(ob->IsKindOf(RuntimeClassOf<CObjet>()));
    }
}

TEST(CArchiveVersion, FuzzCorpusReplays) {
    // The fuzz target's seeds load whole; inputs it found may be refused but
    // must never store differently once loaded.
    int seeds = 0;
    for (const FuzzInput& input : ReadFuzzCorpus("archive")) {
        ArchiveReplay result = ReplayArchive(input.bytes);
        const std::string& name = input.name;
        if (name.starts_with("crash-") || name.starts_with("leak-") || name.starts_with("found-")) {
            // Being refused and being reloaded both pass here; only a load whose result stores
            // differently fails.
            EXPECT_NE(result, ArchiveReplay::differs) << name;
        } else {
            EXPECT_EQ(result, ArchiveReplay::reloaded) << name;
            ++seeds;
        }
    }
    // Without a minimum the test would pass on an empty corpus, where the loop checks nothing.
    EXPECT_GE(seeds, 3);
}

} // namespace
