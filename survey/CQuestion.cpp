// CQuestion: question reader, type predicates, linked options, option order,
// response codes and archive record.
#include "survey/CQuestion.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "language/LanguageTypes.h"
#include "language/TextUtils.h"
#include "platform/CInvalidArgException.h"
#include "platform/IntMath.h"
#include "survey/ArchiveFields.h"
#include "survey/CMarkup.h"
#include "survey/CModalite.h"
#include "survey/CQuestionnaire.h"
#include "survey/CSemiOpen.h"
#include "survey/SurveyXmlFields.h"
#include "survey/XmlReading.h"

// Fills a node of the question tree from XML or from an archive, tells which kind it is, and
// gathers, sorts and codes its response options. ElementType and QuestionType drive nearly
// everything, so both loading routes set them before the first call to HasModalities. The option
// accessors all walk LinkChain, which follows LinkedQuestion; neither loading route sets that
// pointer, and while it is null a question lists only its own options. GetResponseCodes works on
// copies from CopyModalities, while SortModalities reorders arrays that the caller passes in.
KET_IMPLEMENT_CREATABLE(CQuestion, CObjet, 1)

namespace {

// The result may be null, as arrays can hold empty slots; CopyModalities tests for that.
const CModalite* OptionAt(const CObArray& options, int i) { return static_cast<const CModalite*>(options[i]); }

// Deletes the copies a computation made for itself.
struct CopiesGuard {
    CObArray copies;
    // Runs on every way out of the scope, exceptions included, so the computation needs no cleanup
    // of its own.
    ~CopiesGuard() { CObjet::DeleteAll(copies); }
};

} // namespace

// NR marks a bound that is not set. These two fields have no initializer in the class, so they
// must be set here.
CQuestion::CQuestion() : Min(NR), Max(NR) {}

// Only the two option arrays are owned; Owner and LinkedQuestion point at objects that are left
// alone.
CQuestion::~CQuestion() {
    DeleteAll(Modalities);
    DeleteAll(SemiOpens);
}

// Words are matched without regard to case, and only the attributes of the matched kind are read;
// other fields keep the values they had. A loop with an unknown type stays a loop with its
// QuestionType unchanged, which is -1 on a new object, so no kind predicate accepts it.
void CQuestion::ReadTypeAttributes(CMarkup& xml) {
    const CString element = xml.GetAttrib(u"ElementType");
    const CString type = xml.GetAttrib(u"QuestionType");
    auto is = [](const CString& text, const char16_t* word) { return text.CompareNoCase(word) == 0; };
    if (is(element, u"question")) {
        ElementType = Question;
        GetAttribInt(xml, u"AllowDK", 0, &AllowDK);
        if (is(type, u"closed")) {
            QuestionType = QuestionClosed;
            GetAttribShort(xml, u"MaxResponse", 1, &MaxResponse);
            GetAttribShort(xml, u"MinResponse", 0, &MinResponse);
            // Derived from the limit just read: MaxResponse 3 gives 1, MaxResponse 1 gives 0.
            Multiple = MaxResponse > 1 ? 1 : 0;
        } else if (is(type, u"numeric")) {
            QuestionType = QuestionNumeric;
            GetAttribDouble(xml, u"Min", NR, &Min);
            GetAttribDouble(xml, u"Max", NR, &Max);
            GetAttribShort(xml, u"Decimals", 0, &Decimals);
            MaxResponse = 1;
        } else if (is(type, u"date")) {
            QuestionType = QuestionDate;
            GetAttribShort(xml, u"DateType", 0, &DateType);
            MaxResponse = 1;
        } else if (is(type, u"open")) {
            QuestionType = QuestionOpen;
            // An open question has no decimals, so this field holds its character limit instead.
            GetAttribShort(xml, u"MaxChars", 0, &Decimals);
            GetAttribBool(xml, u"UseAsArray", false, &UseAsArray);
            MaxResponse = 1;
        } else {
            // A question of an unknown type is kept as a chapter, so its place in the tree and its
            // captions survive. AllowDK has already been read by then.
            ElementType = Chapter;
        }
    } else if (is(element, u"loop")) {
        ElementType = Loop;
        GetAttribInt(xml, u"AllowDK", 0, &AllowDK);
        if (is(type, u"table")) {
            QuestionType = LoopTable;
        } else if (is(type, u"iteration")) {
            QuestionType = LoopIteration;
            GetAttribShort(xml, u"MaxResponse", 1, &MaxResponse);
            GetAttribShort(xml, u"MinResponse", 0, &MinResponse);
        } else if (is(type, u"preliminary")) {
            QuestionType = LoopPreliminary;
            GetAttribShort(xml, u"MaxResponse", 1, &MaxResponse);
            GetAttribShort(xml, u"MinResponse", 0, &MinResponse);
            GetAttribInt(xml, u"Pause", 1, &Pause);
        } else if (is(type, u"counter")) {
            QuestionType = LoopCounter;
            GetAttribShort(xml, u"MaxResponse", 1, &MaxResponse);
            GetAttribInt(xml, u"Pause", 1, &Pause);
        }
    } else if (is(element, u"chapter")) {
        ElementType = Chapter;
        GetAttribInt(xml, u"Pause", 1, &Pause);
        GetAttribShort(xml, u"RotationType", 0, &RotationType);
    } else {
        // An unknown element also becomes a chapter, but with Pause 0, where a real chapter
        // without the attribute gets 1.
        ElementType = Chapter;
        Pause = 0;
    }
}

void CQuestion::LoadFromXml(CMarkup& xml, LCID defaultLcid) {
    GetAttribInt(xml, u"ID", 0, &ID);
    GetAttribString(xml, u"Shortcut", &Shortcut);
    // Must come before the HasModalities test below, which depends on both type fields.
    ReadTypeAttributes(xml);
    GetAttribInt(xml, u"Visible", 1, &Visible);
    GetAttribBool(xml, u"Translated", true, &Translated);
    GetAttribInt(xml, u"Quota", 0, &Quota);
    ReadVersionsAttribute(xml, &Versions);

    ReadTranslatedText(xml, u"LongCaption", &LongCaption, defaultLcid);
    ReadTranslatedText(xml, u"ShortCaption", &ShortCaption, defaultLcid);

    ImportType = 0;
    IntoChild(xml, u"Importation", [&] {
        GetAttribShort(xml, u"Type", 0, &ImportType);
        GetAttribShort(xml, u"Closed", 0, &ImportClosed);
        GetAttribString(xml, u"Parameter", &ImportParameter);
        GetAttribString(xml, u"DB", &ImportDB);
        GetAttribBool(xml, u"Invisible", false, &ImportInvisible);
    });

    // Nodes without options stop here, so a chapter keeps the RotationType read from its own
    // element; for the others the Modalities element supplies that same field.
    if (!HasModalities()) return;
    IntoChild(xml, u"Modalities", [&] {
        GetAttribShort(xml, u"LinkType", 0, &LinkType);
        GetAttribInt(xml, u"LinkSource", -1, &LinkSource);
        GetAttribShort(xml, u"RotationType", 0, &RotationType);
        ForEachChild(xml, u"Modality", [&] {
            auto* option = new CModalite;
            option->Owner = this;
            // Added before it is read, so that the array already owns the option if reading raises
            // an exception.
            Modalities.Add(option);
            option->LoadFromXml(xml, defaultLcid);
        });
    });
}

// The numbers of the two kinds overlap, so ElementType has to be tested first: QuestionType 1 is a
// closed question or a table loop, and both have options, but 6 has options only as a question and
// 2 only as a loop.
bool CQuestion::HasModalities() const {
    if (ElementType == Question)
        return QuestionType == QuestionClosed || (QuestionType >= QuestionClosed6 && QuestionType <= QuestionClosed8);
    return ElementType == Loop && QuestionType >= LoopTable && QuestionType <= LoopPreliminary;
}

bool CQuestion::IsOpen() const { return ElementType == Question && QuestionType == QuestionOpen; }

bool CQuestion::IsNumeric() const {
    return (ElementType == Question && QuestionType == QuestionNumeric) ||
           (ElementType == Loop && QuestionType == LoopCounter);
}

// A preliminary loop counts as multiple whatever its Multiple field or MaxResponse says.
bool CQuestion::IsMultiple() const {
    return (ElementType == Question && Multiple != 0) || (ElementType == Loop && QuestionType == LoopPreliminary);
}

bool CQuestion::IsDate() const { return ElementType == Question && QuestionType == QuestionDate; }

CString CQuestion::GetLongCaption() const { return Owner ? Owner->CaptionOf(LongCaption) : CString(); }

CString CQuestion::GetShortCaption() const { return Owner ? Owner->CaptionOf(ShortCaption) : CString(); }

CString CQuestion::GetCaption() const {
    CString caption = GetShortCaption();
    return caption.IsEmpty() ? GetLongCaption() : caption;
}

// The vector must come in empty, since both the search for repeats and the reversal cover all of
// it. With A linked to B and B to C, the walk collects A, B, C and returns C, B, A. If B links
// back to A, the walk stops at the second A and returns B, A.
void CQuestion::LinkChain(std::vector<const CQuestion*>& chain) const {
    for (const CQuestion* q = this; q && std::find(chain.begin(), chain.end(), q) == chain.end();
         q = q->LinkedQuestion)
        chain.push_back(q);
    std::reverse(chain.begin(), chain.end());
}

// Null slots are skipped, so the copies appended here are never null; GetResponseCodes relies on
// that.
void CQuestion::CopyModalities(CObArray& copies) const {
    std::vector<const CQuestion*> chain;
    LinkChain(chain);
    for (const CQuestion* q : chain)
        for (int i = 0; i < q->Modalities.GetSize(); ++i)
            if (const CModalite* option = OptionAt(q->Modalities, i)) {
                auto* copy = new CModalite(*option);
                // For an option that comes through a link, the holder is the linked question, not
                // this one.
                copy->Owner = const_cast<CQuestion*>(q);
                copies.Add(copy);
            }
}

// Appends the originals, not copies: they still belong to their questions and must not be deleted
// by the caller.
void CQuestion::GetModalities(std::vector<CModalite*>& options) const {
    std::vector<const CQuestion*> chain;
    LinkChain(chain);
    for (const CQuestion* q : chain)
        for (CObject* ob : q->Modalities)
            if (ob) options.push_back(static_cast<CModalite*>(ob));
}

// Walks the same chain and skips the same null slots as CopyModalities, so two arrays that start
// empty match index by index, as SortModalities needs.
void CQuestion::GetModalityIDs(CDWordArray& ids) const {
    std::vector<const CQuestion*> chain;
    LinkChain(chain);
    for (const CQuestion* q : chain)
        for (CObject* ob : q->Modalities)
            if (ob) ids.Add(static_cast<DWORD>(static_cast<CModalite*>(ob)->ID));
}

// The first match in listing order wins, so a linked question's option hides an own option with
// the same ID. When nothing matches, the out pointer is left unchanged.
bool CQuestion::FindModality(int32_t id, CModalite** option) const {
    std::vector<const CQuestion*> chain;
    LinkChain(chain);
    for (const CQuestion* q : chain)
        for (CObject* ob : q->Modalities)
            if (ob && static_cast<CModalite*>(ob)->ID == id) {
                if (option) *option = static_cast<CModalite*>(ob);
                return true;
            }
    return false;
}

// Factors 2, NR, 1 are ordered 1, 2, NR. Equal factors, two NR included, fall back to the caption.
// Question kinds 6 to 8 have options but always compare as 0, so sorting leaves them in their
// present order.
int CompareModalities(const CModalite& a, const CModalite& b, const CQuestion& question) {
    auto byCaption = [&] { return a.GetCaption().CompareNoCase(b.GetCaption()); };
    if (question.ElementType == CQuestion::Loop && question.QuestionType >= CQuestion::LoopTable &&
        question.QuestionType <= CQuestion::LoopPreliminary)
        return byCaption();
    if (question.ElementType != CQuestion::Question || question.QuestionType != CQuestion::QuestionClosed) return 0;
    if (question.FactorFlag == 0 || a.Factor == b.Factor) return byCaption();
    // NR is singled out before the numeric comparison, so options without a factor go last
    // whatever number NR is.
    if (a.Factor == NR) return 1;
    if (b.Factor == NR) return -1;
    return a.Factor < b.Factor ? -1 : 1;
}

// A stable sort: options that compare equal keep their order. With two or more options, no slot
// may be null, because the comparison dereferences each one.
void CQuestion::SortModalities(const CQuestion& question, CObArray& options, CDWordArray* ids) {
    const int n = options.GetSize();
    // Checked before the short return, so a mismatch is raised even for an empty array.
    if (ids && ids->GetSize() != n) ThrowInvalidArgException();
    if (n < 2) return;
    struct Item {
        CObject* option;
        DWORD id;
    };
    // Sorting works on this list of pointers and ids; the caller's arrays are written only at the
    // end, so an exception during a comparison leaves them as they were.
    std::vector<Item> items(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) items[size_t(i)] = {options[i], ids ? (*ids)[i] : 0};
    auto compare = [&question](const Item& x, const Item& y) {
        return CompareModalities(*static_cast<const CModalite*>(x.option), *static_cast<const CModalite*>(y.option),
                                 question);
    };
    // The pivot partition keeps each group in array order; ranges wait on a
    // stack of their own so that long arrays cannot exhaust the call stack.
    std::vector<std::pair<size_t, size_t>> ranges{{0, items.size()}};
    std::vector<Item> before, equal, after;
    while (!ranges.empty()) {
        // Ranges are half-open: lo is included, hi is not.
        auto [lo, hi] = ranges.back();
        ranges.pop_back();
        if (hi - lo < 2) continue;
        if (hi - lo == 2) {
            if (compare(items[lo], items[lo + 1]) > 0) std::swap(items[lo], items[lo + 1]);
            continue;
        }
        before.clear();
        // The pivot itself goes into the equal group, so both remaining ranges are shorter than
        // this one and the loop must end.
        equal.assign(1, items[lo]);
        after.clear();
        for (size_t i = lo + 1; i < hi; ++i) {
            // With captions C, A, D, C, B the groups are A B, C C and D. The range becomes A, B,
            // C, C, D, and positions 0 to 1 and 4 are queued.
            int c = compare(items[lo], items[i]);
            (c > 0 ? before : c == 0 ? equal : after).push_back(items[i]);
        }
        size_t at = lo;
        for (const auto* group : {&before, &equal, &after})
            for (const Item& item : *group) items[at++] = item;
        // The equal group is already in its final place and is not queued again.
        ranges.emplace_back(lo, lo + before.size());
        ranges.emplace_back(hi - after.size(), hi);
    }
    for (int i = 0; i < n; ++i) {
        options[i] = items[size_t(i)].option;
        if (ids) (*ids)[i] = items[size_t(i)].id;
    }
}

// The width passed in is a minimum and can only grow. Option codes "", "7", "" with width 2, an
// extra code and a DK code both wanted but given as empty, become 01, 07, 03, 08, 09. A question
// without options returns false with codes and width untouched; a code that is no integer also
// gives false, but then both are filled in.
bool CQuestion::GetResponseCodes(const CQuestion& question, CStringArray& codes, int& width, const CString& dkCode,
                                 const CString& extraCode) {
    if (!question.HasModalities()) return false;
    CopiesGuard guard;
    question.CopyModalities(guard.copies);
    const int count = guard.copies.GetSize();
    codes.SetSize(count);
    int longest = 0;
    int highest = 0;
    bool allIntegers = true;
    auto numberText = [](int value) {
        CString text;
        text.Format(u"%d", value);
        return text;
    };
    for (int i = 0; i < count; ++i) {
        const CString& ec = OptionAt(guard.copies, i)->EC;
        // An option without a code will get its position, counted from 1. Its length and value are
        // counted now, while the text is written in the last pass, when the width is known.
        if (ec.IsEmpty()) {
            longest = std::max(longest, numberText(i + 1).GetLength());
            highest = std::max(highest, i + 1);
            continue;
        }
        codes[i] = ec;
        int value;
        if (ParseInt(ec.view(), &value)) highest = std::max(highest, value);
        else allIntegers = false;
        longest = std::max(longest, ec.GetLength());
    }
    if (question.HasExtraCode) {
        CString code = extraCode;
        // A generated code also raises highest, so that a generated DK code gets the number after
        // it. A code given by the caller does not raise it.
        if (code.IsEmpty()) code = numberText(highest = AddWrap(highest, 1));
        longest = std::max(longest, code.GetLength());
        codes.Add(std::move(code));
    }
    if (question.AllowDK) {
        bool clash = false;
        // Clashes are looked for only while every option code given is an integer. Numbers are
        // compared by value: with options 1, 2, 9 a DK code of "09" clashes and 10 is used
        // instead. A DK code that is no integer can then match only the extra code.
        if (allIntegers && !dkCode.IsEmpty()) {
            int dkValue;
            if (ParseInt(dkCode.view(), &dkValue)) {
                for (const CString& code : codes) clash = clash || ParseIntOrZero(code) == dkValue;
            } else {
                for (const CString& code : codes) clash = clash || code == dkCode;
            }
        }
        CString code = dkCode.IsEmpty() || clash ? numberText(AddWrap(highest, 1)) : dkCode;
        longest = std::max(longest, code.GetLength());
        codes.Add(std::move(code));
    }
    width = std::max(width, longest);
    bool result = true;
    for (int i = 0; i < codes.GetSize(); ++i) {
        CString& code = codes[i];
        int value;
        if (code.IsEmpty()) {
            // The same position number that the first pass measured, so it fits the width.
            code.Format(u"%0*d", width, i + 1);
        } else if (ParseInt(code.view(), &value)) {
            code.Format(u"%0*d", width, value);
        } else {
            CString padded;
            // Text codes are filled with spaces on the left, not zeros.
            padded.Format(u"%*s", width, code);
            code = std::move(padded);
            result = false;
        }
    }
    return result;
}

// For a node with options the archive keeps the minimum number of responses in the slot of Min, so
// ElementType, QuestionType, MaxResponse and Min must be loaded first. With MaxResponse 3, a Min
// of 2.0 gives 2, and 4.0 gives 0.
void CQuestion::FixMinResponse() {
    MinResponse = 0;
    if (Min == NR || !HasModalities()) return;
    const double whole = std::trunc(Min);
    // A bound outside the 16-bit range (or not a number) leaves 0.
    if (whole <= MaxResponse && whole >= INT16_MIN) MinResponse = static_cast<int16_t>(whole);
}

// The same calls store and load, so their order is the record layout: moving, adding or removing a
// field without a version test makes existing archives unreadable.
void CQuestion::Serialize(CArchiveVersion& ar) {
    const bool storing = ar.IsStoring();
    // A minimum above the maximum is stored as NR, which FixMinResponse turns back into 0. When
    // loading, this value is simply overwritten.
    double firstBound = !HasModalities() ? Min : MinResponse > MaxResponse ? NR : double(MinResponse);
    SerializeFields(ar, ID, Shortcut, ElementType, Level, QuestionType, AllowDK, FactorFlag, HasExtraCode, ExtraFlag1,
                    Multiple, Ordered, MaxResponse, Decimals, ImportInvisible, ExtraInt1, Visible, ExtraShort1,
                    ExtraShort2, ExtraShort3, ExtraInt2, LinkType, RotationType, firstBound, Max, LinkSource,
                    ExtraText2, Pause, ImportType, ImportParameter, ImportDB);
    if (!storing) Min = firstBound;
    if (ar.AtLeast(502)) {
        SerializeFields(ar, ImportClosed);
    } else {
        // Older formats kept only whether the import is closed, in 32 bits.
        int32_t closed = ImportClosed == 1 ? 1 : 0;
        SerializeFields(ar, closed);
        if (!storing) ImportClosed = static_cast<int16_t>(closed);
    }
    // One slot serves two fields. The choice also holds when loading, because ElementType was read
    // by the first call above.
    SerializeFields(ar, Quota, ExtraFlag2, ExtraFlag3, ExtraInt3, ExtraFlag4, UseAsArray, ExtraText3, ExtraText4,
                    ExtraFlag5, ElementType == Loop ? ExtraFlag7 : ExtraFlag6);
    if (!storing) FixMinResponse();
    ar.SerializeTranslations(LongCaption);
    ar.SerializeTranslations(ShortCaption);
    ar.SerializeArray(Modalities, RuntimeClassOf<CModalite>());
    if (ar.AtLeast(403)) {
        ar.SerializeArray(SemiOpens, RuntimeClassOf<CSemiOpen>());
        SerializeFields(ar, DateType);
        if (!ar.AtLeast(406)) {
            // Still has to be read and written for versions 403 to 405, or every later field would
            // be taken from the wrong position.
            CString unused; // a text these versions carried, always empty
            SerializeFields(ar, unused);
        }
    }
    // From here on, a field that the archive's version lacks keeps the value it has, which on a
    // new object is its default.
    if (ar.AtLeast(404)) SerializeFields(ar, DKEntry);
    if (ar.AtLeast(405)) SerializeFields(ar, ExtraFlag8);
    if (ar.AtLeast(406)) SerializeFields(ar, ExtraInt4, ExtraText5, Versions);
    if (ar.AtLeast(409)) SerializeFields(ar, ExtraText6, RotationKey);
    if (ar.AtLeast(501)) SerializeFields(ar, ExtraText1);
    if (ar.AtLeast(502)) SerializeFields(ar, Translated);
    if (ar.AtLeast(503)) SerializeFields(ar, ExtraInt5, ExtraText7, ExtraShort4, ExtraShort5, ExtraShort6);
    // The record holds no owner pointers, so they are restored after loading. Both arrays are
    // walked as CModalite, so CSemiOpen has to derive from it.
    if (!storing)
        for (CObArray* options : {&Modalities, &SemiOpens})
            for (CObject* ob : *options)
                if (ob) static_cast<CModalite*>(ob)->Owner = this;
}
