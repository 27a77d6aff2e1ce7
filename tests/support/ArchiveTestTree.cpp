// ArchiveTestTree: the test classes' records and archive forms.
#include "tests/support/ArchiveTestTree.h"

#include <set>
#include <string>
#include <vector>

#include "platform/CArchiveException.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"

KET_IMPLEMENT_CREATABLE(ArchTestNode, CObjet, 1)
KET_IMPLEMENT_CREATABLE(ArchTestLeaf, ArchTestNode, 1)
KET_IMPLEMENT_CREATABLE(ArchTestBox, CObjet, 1)
KET_IMPLEMENT_CREATABLE(ArchTestPlain, CObject, 1)
KET_IMPLEMENT_CREATABLE(ArchTestCounted, CObjet, 1)

int ArchTestCounted::s_live = 0;

// Storing and loading must name the fields in the same order, since the loader takes values by
// position. A new field needs a line in both branches and, like m_late, a version gate so that
// older streams still load.
void ArchTestNode::Serialize(CArchiveVersion& ar) {
    if (ar.IsStoring()) {
        ar << m_id << m_small << m_byte << m_flag << m_value << m_name << m_date << m_ids;
        ar.SerializeTranslations(m_captions);
        ar.SerializeArray(m_children, RuntimeClassOf<ArchTestNode>());
        if (ar.AtLeast(503)) ar << m_late;
    } else {
        ar >> m_id >> m_small >> m_byte >> m_flag >> m_value >> m_name >> m_date >> m_ids;
        ar.SerializeTranslations(m_captions);
        ar.SerializeArray(m_children, RuntimeClassOf<ArchTestNode>());
        // Below version 503 nothing is read and m_late keeps the value it had, -1 in a new node.
        if (ar.AtLeast(503)) ar >> m_late;
    }
}

void ArchTestLeaf::Serialize(CArchiveVersion& ar) {
    // The base fields come first in both directions; the note follows them.
    ArchTestNode::Serialize(ar);
    if (ar.IsStoring()) ar << m_note;
    else ar >> m_note;
}

void ArchTestBox::Serialize(CArchiveVersion& ar) {
    if (ar.IsStoring()) ar << m_tag;
    else ar >> m_tag;
    ar.SerializeArray(m_items, nullptr);
}

void ArchTestPlain::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << m_value;
    else ar >> m_value;
}

namespace {

// Twelve items make six pairs, so i / 2 runs from 0 to 5 and each entry of ExpectedFor serves one
// single object and one array.
constexpr int kMaxItems = 12;

// What one pass read: each item a single object (shared) or an array.
struct Loaded {
    int32_t first = 0;
    std::vector<CObject*> singles;
    std::vector<CObArray> arrays;
    std::vector<bool> isArray;

    Loaded() = default;
    // Loaded owns raw pointers, so a copy would delete the same objects twice.
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    ~Loaded() {
        // A single object read twice is one object.
        std::set<CObject*> owned(singles.begin(), singles.end());
        for (CObject* ob : owned) delete ob;
        for (CObArray& a : arrays) CObjet::DeleteAll(a);
    }
};

const CRuntimeClass* ExpectedFor(int item) {
    // The test tree, and the model's records with arrays of their own.
    static const CRuntimeClass* const kExpected[] = {
        nullptr, RuntimeClassOf<ArchTestNode>(), RuntimeClassOf<CObjet>(), RuntimeClassOf<ArchTestBox>(),
        RuntimeClassOf<CQuestion>(), RuntimeClassOf<CModalite>()};
    return kExpected[item % 6];
}

// Reads items until the stream ends; false when a read raised.
bool Load(CArchiveVersion& in, Loaded& out) {
    try {
        out.first = in.ReadVersionMarker();
        for (int i = 0; i < kMaxItems && in.GetRemaining() > 0; ++i) {
            // Even items are single objects and odd ones arrays: items 4 and 5 both use
            // ExpectedFor(2).
            if (i % 2 == 0) {
                out.isArray.push_back(false);
                out.singles.push_back(in.ReadObject(ExpectedFor(i / 2)));
            } else {
                out.isArray.push_back(true);
                // The array joins out before it is filled, so whatever it holds when a read raises
                // is still freed by Loaded's destructor.
                out.arrays.emplace_back();
                in.SerializeArray(out.arrays.back(), ExpectedFor(i / 2));
            }
        }
    } catch (const CArchiveException&) {
        // After a failure isArray may be one longer than singles, because the kind is noted before
        // the read. Such a result may be destroyed but not passed to Store.
        return false;
    }
    return true;
}

std::string Store(Loaded& what, int32_t version) {
    CArchiveVersion out;
    // The version is set before the first write, so the copy is stored under the version it was
    // loaded with.
    out.m_nVersion = version;
    out.WriteVersionMarker();
    out << what.first;
    size_t single = 0, array = 0;
    // isArray replays the order of the items, while two counters walk the separate lists.
    for (bool isArray : what.isArray) {
        if (isArray) {
            // The n-th array was loaded with ExpectedFor(n), so its own counter gives the same
            // class again.
            out.SerializeArray(what.arrays[array], ExpectedFor(static_cast<int>(array)));
            ++array;
        } else {
            out.WriteObject(what.singles[single++]);
        }
    }
    return std::string(out.GetStoredBytes());
}

} // namespace

ArchiveReplay ReplayArchive(std::string_view bytes) {
    CArchiveVersion in(bytes);
    Loaded first;
    if (!Load(in, first)) return ArchiveReplay::refused;
    // A marker of version 402 or below is not written back.
    const bool marked = bytes.size() >= 4 && (static_cast<unsigned char>(bytes[3]) & 0x80);
    // A stream counts as marked when its fourth byte is 0x80 or more. At these versions the
    // rewritten copy would lack the marker, so the stream is refused instead of being compared.
    if (marked && in.m_nVersion <= CArchiveVersion::kUnmarkedVersion) return ArchiveReplay::refused;
    const std::string once = Store(first, in.m_nVersion);
    CArchiveVersion again(once);
    Loaded second;
    if (!Load(again, second) || again.m_nVersion != in.m_nVersion) return ArchiveReplay::differs;
    // The comparison is between the first and second rewriting, not with the input, which may
    // encode the same content differently.
    return Store(second, again.m_nVersion) == once ? ArchiveReplay::reloaded : ArchiveReplay::differs;
}
