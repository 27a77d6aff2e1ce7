// CMarkup over pugixml: pugixml checks the document and finds its nodes; the tree kept here
// holds only offsets into the UTF-8 source, so every text is cut from the document as written.
#include "survey/CMarkup.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int32_t kNone = -1;
// Offsets are 32-bit; a larger document is refused rather than cut.
constexpr size_t kMaxDocument = 0xFFFFFF00u;

// No escapes, no end-of-line or attribute normalisation. CDATA, comments and PIs become
// nodes, so only white space can lie between the nodes of an element's content. The XML
// declaration is a node too, so that pugixml refuses one inside an element.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

struct Element {
    uint32_t start;        // '<' of the start tag
    uint32_t nameLength;   // the name follows the '<'
    uint32_t contentStart; // after the start tag
    uint32_t contentEnd;   // '<' of the end tag; equals end for an empty-element tag
    uint32_t end;          // after the element
    uint32_t firstAttrib;
    uint32_t attribCount;
    int32_t parent;
    int32_t firstChild;
    int32_t lastChild;
    int32_t next;
};

struct Attrib {
    uint32_t name, nameLength, value, valueLength;
};

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// NUL ends pugixml's buffer early and a lone surrogate has no UTF-8 form; neither
// can stand in an XML document.
bool HasOnlyXmlUnits(std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c != 0 && (c & 0xF800) != 0xD800) continue;
        if (c == 0 || c >= 0xDC00 || i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return false;
        ++i;
    }
    return true;
}

// The '<' and '=' of a text; byte-wide block counters let the loop vectorise.
void CountBytes(std::string_view s, size_t* lessThans, size_t* equals) {
    for (size_t i = 0; i < s.size();) {
        const size_t end = std::min(s.size(), i + 255);
        uint8_t lt = 0, eq = 0;
        for (; i < end; ++i) {
            lt = static_cast<uint8_t>(lt + (s[i] == '<'));
            eq = static_cast<uint8_t>(eq + (s[i] == '='));
        }
        *lessThans += lt;
        *equals += eq;
    }
}

// What pugixml reads as a tag name, so that whatever AddElem writes parses again.
bool IsTagName(std::u16string_view name) {
    if (name.empty() || !HasOnlyXmlUnits(name)) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u':' || c >= 0x80;
        bool other = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        if (!letter && !(other && i > 0)) return false;
    }
    return true;
}

// ASCII names, the usual case, compare without a conversion.
bool NameIs(std::string_view tag, const char16_t* name) {
    size_t i = 0;
    for (; name[i]; ++i) {
        char16_t c = name[i];
        if (c >= 0x80) return tag == CString(name).ToUtf8();
        if (i >= tag.size() || tag[i] != static_cast<char>(c)) return false;
    }
    return i == tag.size();
}

// The five predefined entities; any other '&' is an ordinary character.
void DecodeEntities(std::u16string& s) {
    static constexpr struct { std::u16string_view ref; char16_t ch; } kEntities[] = {
        {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&amp;", u'&'}, {u"&apos;", u'\''}, {u"&quot;", u'"'}};
    size_t w = 0;
    for (size_t r = 0; r < s.size();) {
        if (s[r] == u'&') {
            std::u16string_view rest = std::u16string_view(s).substr(r);
            bool matched = false;
            for (const auto& e : kEntities) {
                if (rest.starts_with(e.ref)) {
                    s[w++] = e.ch;
                    r += e.ref.size();
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
        }
        s[w++] = s[r++];
    }
    s.resize(w);
}

} // namespace

struct CMarkup::Core {
    std::string doc; // UTF-8
    std::vector<Element> elems;
    std::vector<Attrib> attribs;
    int32_t firstTop = kNone, lastTop = kNone;
    int32_t parent = kNone, main = kNone, child = kNone;

    void ClearTree() {
        elems.clear();
        attribs.clear();
        firstTop = lastTop = parent = main = child = kNone;
    }

    std::string_view Name(const Element& e) const { return std::string_view(doc).substr(e.start + 1, e.nameLength); }

    // The first element from e on, along its siblings, that the name matches.
    int32_t FindSibling(int32_t e, const char16_t* name) const {
        while (e != kNone && name && *name && !NameIs(Name(elems[e]), name)) e = elems[e].next;
        return e;
    }

    void Link(int32_t e, int32_t under) {
        int32_t& first = under == kNone ? firstTop : elems[under].firstChild;
        int32_t& last = under == kNone ? lastTop : elems[under].lastChild;
        if (last == kNone) first = e;
        else elems[last].next = e;
        last = e;
    }

    uint32_t SkipSpace(uint32_t i) const {
        while (i < doc.size() && IsXmlSpace(doc[i])) ++i;
        return i;
    }

    bool Build();
    bool OpenElement(const pugi::xml_node& node, const char* base, int32_t under);
    bool CloseElement(int32_t e, uint32_t lastEnd);
    bool NodeEnd(const pugi::xml_node& node, const char* base, int32_t under, uint32_t* end) const;
    bool DeclarationIsWhole(const pugi::xml_node& node, const char* base) const;

    CString Text(uint32_t from, uint32_t to, bool decode) const {
        std::string_view raw = std::string_view(doc).substr(from, to - from);
        CString out = CString::FromUtf8(raw);
        if (decode && raw.find('&') != std::string_view::npos) DecodeEntities(out.str());
        return out;
    }
    CString Data(int32_t e) const;

    void Shift(uint32_t pos, uint32_t delta);
    void OpenEmptyElement(int32_t e);
};

bool CMarkup::Core::Build() {
    // pugixml parses in place and cuts names and values with NULs; doc stays as written.
    std::string buffer(doc);
    pugi::xml_document xml;
    if (!xml.load_buffer_inplace(buffer.data(), buffer.size(), kParseOptions, pugi::encoding_utf8)) return false;
    const char* base = buffer.data();
    // Bounds, not counts: every element needs a '<' and every attribute a '='. Reserving
    // spares the regrowth of long trees; untouched capacity costs nothing.
    size_t tags = 0, equals = 0;
    CountBytes(doc, &tags, &equals);
    elems.reserve(tags);
    attribs.reserve(equals);

    // Pre-order without recursion: nesting depth is the input's to choose.
    int32_t under = kNone;
    pugi::xml_node node = xml.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            if (!OpenElement(node, base, under)) return false;
            int32_t e = static_cast<int32_t>(elems.size()) - 1;
            if (elems[e].end == 0) { // not an empty-element tag
                if (node.first_child()) {
                    under = e;
                    node = node.first_child();
                    continue;
                }
                if (!CloseElement(e, elems[e].contentStart)) return false;
            }
        } else if (node.type() == pugi::node_declaration && !DeclarationIsWhole(node, base)) {
            return false;
        }
        while (!node.next_sibling()) {
            if (under == kNone) return firstTop != kNone;
            uint32_t lastEnd;
            if (!NodeEnd(node, base, under, &lastEnd) || !CloseElement(under, lastEnd)) return false;
            node = node.parent();
            under = elems[under].parent;
        }
        node = node.next_sibling();
    }
    return firstTop != kNone;
}

// Names and values are measured on the source, where pugixml cut them with a NUL.
bool CMarkup::Core::OpenElement(const pugi::xml_node& node, const char* base, int32_t under) {
    auto nameEnd = [&](uint32_t i) {
        while (i < doc.size() && !IsXmlSpace(doc[i]) && doc[i] != '=' && doc[i] != '/' && doc[i] != '>') ++i;
        return i;
    };
    Element el{};
    el.start = static_cast<uint32_t>(node.name() - base) - 1;
    uint32_t tagEnd = nameEnd(el.start + 1);
    el.nameLength = tagEnd - el.start - 1;
    if (doc[el.start] != '<' || base[tagEnd] != '\0') return false;
    el.firstAttrib = static_cast<uint32_t>(attribs.size());
    el.parent = under;
    el.firstChild = el.lastChild = el.next = kNone;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        Attrib at;
        at.name = static_cast<uint32_t>(a.name() - base);
        at.value = static_cast<uint32_t>(a.value() - base);
        if (at.name < tagEnd || at.value <= at.name || at.value >= doc.size()) return false;
        at.nameLength = nameEnd(at.name) - at.name;
        const char quote = doc[at.value - 1];
        uint32_t close = at.value;
        while (close < doc.size() && doc[close] != quote) ++close;
        if ((quote != '"' && quote != '\'') || close >= doc.size() || base[close] != '\0' ||
            base[at.name + at.nameLength] != '\0')
            return false;
        at.valueLength = close - at.value;
        tagEnd = close + 1;
        attribs.push_back(at);
        ++el.attribCount;
    }
    uint32_t i = SkipSpace(tagEnd);
    if (i + 1 < doc.size() && doc[i] == '/' && doc[i + 1] == '>') {
        el.contentStart = el.contentEnd = el.end = i + 2;
    } else if (i < doc.size() && doc[i] == '>') {
        el.contentStart = i + 1;
        el.contentEnd = el.end = 0; // set when the element closes
    } else {
        return false;
    }
    elems.push_back(el);
    Link(static_cast<int32_t>(elems.size()) - 1, under);
    return true;
}

// The end tag follows the last node of the content, or white space after it.
bool CMarkup::Core::CloseElement(int32_t e, uint32_t lastEnd) {
    Element& el = elems[e];
    std::string_view src = doc;
    const uint32_t contentEnd = SkipSpace(lastEnd);
    if (lastEnd < el.contentStart || src.substr(contentEnd, 2) != "</" ||
        src.substr(contentEnd + 2, el.nameLength) != Name(el))
        return false;
    uint32_t i = SkipSpace(contentEnd + 2 + el.nameLength);
    if (i >= doc.size() || doc[i] != '>') return false;
    el.contentEnd = contentEnd;
    el.end = i + 1;
    return true;
}

bool CMarkup::Core::NodeEnd(const pugi::xml_node& node, const char* base, int32_t under, uint32_t* end) const {
    std::string_view src = doc;
    auto valueEnd = [&](size_t closer) {
        const char* v = node.value();
        if (v < base || v > base + doc.size()) return false;
        *end = static_cast<uint32_t>(v - base + std::strlen(v) + closer);
        return *end <= doc.size();
    };
    switch (node.type()) {
    case pugi::node_element: *end = elems[elems[under].lastChild].end; return true;
    case pugi::node_pcdata: return valueEnd(0);
    case pugi::node_cdata: return valueEnd(3) && src.substr(*end - 3, 3) == "]]>";
    case pugi::node_comment: return valueEnd(3) && src.substr(*end - 3, 3) == "-->";
    case pugi::node_pi: {
        size_t close = src.find("?>", static_cast<size_t>(node.name() - base));
        if (close == std::string_view::npos) return false;
        *end = static_cast<uint32_t>(close + 2);
        return true;
    }
    default: return false;
    }
}

// pugixml reads a declaration's attributes like a start tag's, so a broken one can run
// past its own "?>" and take tags in; the next node must start after that "?>".
bool CMarkup::Core::DeclarationIsWhole(const pugi::xml_node& node, const char* base) const {
    const size_t close = std::string_view(doc).find("?>", static_cast<size_t>(node.name() - base));
    if (close == std::string_view::npos) return false;
    const pugi::xml_node next = node.next_sibling();
    if (!next) return true;
    ptrdiff_t start;
    switch (next.type()) {
    case pugi::node_element: start = next.name() - base - 1; break;
    case pugi::node_pi:
    case pugi::node_declaration: start = next.name() - base - 2; break;
    case pugi::node_comment: start = next.value() - base - 4; break;
    default: return false;
    }
    return start >= static_cast<ptrdiff_t>(close + 2);
}

CString CMarkup::Core::Data(int32_t e) const {
    if (e == kNone) return CString();
    const Element& el = elems[e];
    if (el.firstChild != kNone || el.contentStart >= el.contentEnd) return CString();
    std::string_view content = std::string_view(doc).substr(el.contentStart, el.contentEnd - el.contentStart);
    constexpr std::string_view kCdata = "<![CDATA[";
    if (content.starts_with(kCdata)) {
        size_t close = content.find("]]>", kCdata.size());
        return CString::FromUtf8(content.substr(kCdata.size(), close - kCdata.size()));
    }
    return Text(el.contentStart, el.contentEnd, true);
}

// Text was inserted at pos: what lies after it moves. An element starting at pos
// follows the insertion; one ending there precedes it.
void CMarkup::Core::Shift(uint32_t pos, uint32_t delta) {
    for (Element& e : elems) {
        if (e.start >= pos) e.start += delta;
        if (e.contentStart > pos) e.contentStart += delta;
        if (e.contentEnd > pos) e.contentEnd += delta;
        if (e.end > pos) e.end += delta;
    }
    for (Attrib& a : attribs) {
        if (a.name >= pos) a.name += delta;
        if (a.value >= pos) a.value += delta;
    }
}

// <name .../> becomes <name ...>CR LF</name> so that it can take children.
void CMarkup::Core::OpenEmptyElement(int32_t e) {
    const uint32_t slash = elems[e].end - 2;
    std::string text = ">\r\n</";
    text += Name(elems[e]);
    text += '>';
    doc.replace(slash, 2, text);
    Shift(slash, static_cast<uint32_t>(text.size() - 2));
    Element& el = elems[e];
    el.contentStart = slash + 1;
    el.contentEnd = slash + 3;
    el.end = slash + static_cast<uint32_t>(text.size());
}

CMarkup::CMarkup() : m_core(std::make_unique<Core>()) {}
CMarkup::~CMarkup() = default;

bool CMarkup::SetDoc(const CString& text) {
    Core& c = *m_core;
    c.ClearTree();
    c.doc = text.ToUtf8();
    // A lone surrogate comes out as U+FFFD: only then is the UTF-16 text looked at again.
    const bool refused = c.doc.find('\0') != std::string::npos ||
                         (c.doc.find("\xEF\xBF\xBD") != std::string::npos && !HasOnlyXmlUnits(text.view()));
    if (refused || c.doc.size() > kMaxDocument || !c.Build()) {
        c.ClearTree();
        return false;
    }
    return true;
}

CString CMarkup::GetDoc() const { return CString::FromUtf8(m_core->doc); }

bool CMarkup::FindElem(const char16_t* name) {
    Core& c = *m_core;
    int32_t from = c.main != kNone ? c.elems[c.main].next : c.parent != kNone ? c.elems[c.parent].firstChild : c.firstTop;
    int32_t e = c.FindSibling(from, name);
    if (e == kNone) return false;
    c.main = e;
    c.child = kNone;
    return true;
}

bool CMarkup::FindChildElem(const char16_t* name) {
    Core& c = *m_core;
    if (c.main == kNone && !FindElem()) return false;
    int32_t e = c.FindSibling(c.child != kNone ? c.elems[c.child].next : c.elems[c.main].firstChild, name);
    if (e == kNone) return false;
    c.child = e;
    return true;
}

bool CMarkup::IntoElem() {
    Core& c = *m_core;
    if (c.main == kNone) return false;
    c.parent = c.main;
    c.main = c.child;
    c.child = kNone;
    return true;
}

bool CMarkup::OutOfElem() {
    Core& c = *m_core;
    if (c.parent == kNone) return false;
    c.child = c.main;
    c.main = c.parent;
    c.parent = c.elems[c.parent].parent;
    return true;
}

CString CMarkup::GetAttrib(const char16_t* name) const {
    const Core& c = *m_core;
    if (c.main == kNone || !name) return CString();
    const Element& el = c.elems[c.main];
    for (uint32_t i = el.firstAttrib; i < el.firstAttrib + el.attribCount; ++i) {
        const Attrib& a = c.attribs[i];
        if (NameIs(std::string_view(c.doc).substr(a.name, a.nameLength), name))
            return c.Text(a.value, a.value + a.valueLength, true);
    }
    return CString();
}

CString CMarkup::GetData() const { return m_core->Data(m_core->main); }

CString CMarkup::GetChildData() const { return m_core->Data(m_core->child); }

CString CMarkup::GetChildText() const {
    const Core& c = *m_core;
    if (c.child == kNone) return CString();
    const Element& el = c.elems[c.child];
    if (el.firstChild == kNone) return c.Data(c.child);
    return c.Text(el.contentStart, c.elems[el.firstChild].start, true);
}

bool CMarkup::AddElem(const char16_t* name, const CString& value) {
    Core& c = *m_core;
    if (!name || !IsTagName(name)) return false;
    const std::string tag = CString(name).ToUtf8();
    std::string escaped;
    for (char ch : value.ToUtf8()) {
        switch (ch) {
        case '<': escaped += "&lt;"; break;
        case '&': escaped += "&amp;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += ch;
        }
    }
    std::string text = "<" + tag;
    if (escaped.empty()) text += "/>";
    else text += ">" + escaped + "</" + tag + ">";
    text += "\r\n";
    // The widest case also opens an empty parent.
    if (c.doc.size() + text.size() + tag.size() + 8 > kMaxDocument) return false;

    int32_t under;
    uint32_t pos;
    if (c.main != kNone) {
        under = c.elems[c.main].parent;
        pos = c.elems[c.main].end;
        if (c.doc.compare(pos, 2, "\r\n") == 0) pos += 2;
        else if (pos < c.doc.size() && c.doc[pos] == '\n') pos += 1;
    } else if (c.parent != kNone) {
        under = c.parent;
        if (c.elems[under].contentEnd == c.elems[under].end) c.OpenEmptyElement(under);
        pos = c.elems[under].contentEnd;
    } else {
        under = kNone;
        pos = static_cast<uint32_t>(c.doc.size());
    }
    const uint32_t length = static_cast<uint32_t>(text.size());
    c.doc.insert(pos, text);
    c.Shift(pos, length);
    if (under != kNone && c.elems[under].contentEnd == pos) c.elems[under].contentEnd += length;

    Element el{};
    el.start = pos;
    el.nameLength = static_cast<uint32_t>(tag.size());
    if (escaped.empty()) {
        el.contentStart = el.contentEnd = el.end = pos + el.nameLength + 3;
    } else {
        el.contentStart = pos + el.nameLength + 2;
        el.contentEnd = el.contentStart + static_cast<uint32_t>(escaped.size());
        el.end = el.contentEnd + el.nameLength + 3;
    }
    el.firstAttrib = static_cast<uint32_t>(c.attribs.size());
    el.parent = under;
    el.firstChild = el.lastChild = el.next = kNone;
    const int32_t e = static_cast<int32_t>(c.elems.size());
    c.elems.push_back(el);
    if (c.main != kNone) {
        c.elems[e].next = c.elems[c.main].next;
        c.elems[c.main].next = e;
        int32_t& last = under == kNone ? c.lastTop : c.elems[under].lastChild;
        if (last == c.main) last = e;
    } else {
        c.Link(e, under);
    }
    c.main = e;
    c.child = kNone;
    return true;
}
