// libFuzzer target: a text through CMarkup, walked element by element beside pugixml's own
// tree of the same text, then written into and read back.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "survey/CMarkup.h"
#include "survey/XmlReading.h"

namespace {

void Fail(int line) {
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}
#define Check(condition) ((condition) ? void() : Fail(__LINE__))

// The same parse CMarkup makes, as the oracle of its verdict and its tree.
constexpr unsigned kOracleOptions =
    pugi::parse_ws_pcdata | pugi::parse_cdata | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

std::string DecodeFive(std::string s) {
    static const char* const kFrom[] = {"&lt;", "&gt;", "&amp;", "&apos;", "&quot;"};
    static const char kTo[] = {'<', '>', '&', '\'', '"'};
    std::string out;
    for (size_t i = 0; i < s.size();) {
        bool done = false;
        for (int k = 0; k < 5 && !done; ++k) {
            if (s.compare(i, std::char_traits<char>::length(kFrom[k]), kFrom[k]) == 0) {
                out += kTo[k];
                i += std::char_traits<char>::length(kFrom[k]);
                done = true;
            }
        }
        if (!done) out += s[i++];
    }
    return out;
}

pugi::xml_node ElementFrom(pugi::xml_node n) {
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n;
}

CString Utf16(const char* s) { return CString::FromUtf8(s); }

// What the main element shows: its attributes (the first of each name) and, when its
// content is one text or one CDATA node, that text.
void CheckMain(CMarkup& xml, pugi::xml_node e) {
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
        Check(xml.GetAttrib(Utf16(a.name())) == Utf16(DecodeFive(e.attribute(a.name()).value()).c_str()));
    int16_t s;
    bool b;
    double d;
    GetAttribShort(xml, u"ID", 0, &s);
    GetAttribBool(xml, u"Default", false, &b);
    GetAttribDouble(xml, u"Min", 0.0, &d);
    pugi::xml_node only = e.first_child();
    if (only && !only.next_sibling()) {
        if (only.type() == pugi::node_pcdata) Check(xml.GetData() == Utf16(DecodeFive(only.value()).c_str()));
        if (only.type() == pugi::node_cdata) Check(xml.GetData() == Utf16(only.value()));
    }
    if (ElementFrom(e.first_child())) Check(xml.GetData().IsEmpty());
}

// Both trees in step, without recursion: every element is found in order, no other.
void WalkBeside(CMarkup& xml, const pugi::xml_document& oracle) {
    pugi::xml_node cur = ElementFrom(oracle.first_child());
    Check(xml.FindElem());
    for (;;) {
        CheckMain(xml, cur);
        pugi::xml_node first = ElementFrom(cur.first_child());
        if (first) {
            Check(xml.FindChildElem(Utf16(first.name())));
            xml.GetChildText();
            xml.GetChildData();
            Check(xml.IntoElem());
            cur = first;
            continue;
        }
        Check(!xml.FindChildElem());
        for (;;) {
            pugi::xml_node next = ElementFrom(cur.next_sibling());
            if (cur.parent().type() == pugi::node_document) {
                Check(xml.FindElem() == bool(next));
                if (!next) return;
                cur = next;
                break;
            }
            Check(xml.OutOfElem());
            if (next) {
                Check(xml.FindChildElem());
                xml.GetChildText();
                Check(xml.IntoElem());
                cur = next;
                break;
            }
            cur = cur.parent();
        }
    }
}

bool ParseOracle(const CString& text, pugi::xml_document* oracle) {
    const std::string utf8 = text.ToUtf8();
    return oracle->load_buffer(utf8.data(), utf8.size(), kOracleOptions, pugi::encoding_utf8) &&
           ElementFrom(oracle->first_child());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const CString text = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    CMarkup xml;
    const bool ok = xml.SetDoc(text);
    Check(xml.GetDoc() == text);
    pugi::xml_document oracle;
    const bool oracleOk = ParseOracle(text, &oracle);
    // The same verdict as pugixml's, but for a NUL (refused here, an early end there) and a
    // declaration that pugixml let run into the tags after it.
    bool declaration = false;
    for (pugi::xml_node n = oracle.first_child(); n; n = n.next_sibling())
        declaration = declaration || n.type() == pugi::node_declaration;
    Check(ok == oracleOk || (!ok && (declaration || text.view().find(u'\0') != std::u16string_view::npos)));
    if (!ok) {
        Check(!xml.FindElem() && !xml.FindChildElem());
        return 0;
    }
    WalkBeside(xml, oracle);

    // Written into: the new element reads back, and the whole text parses again alike.
    std::u16string value(text.view().substr(0, 40));
    if (!value.empty() && value.back() >= 0xD800 && value.back() <= 0xDBFF) value.pop_back();
    std::erase(value, u'\0');
    CMarkup edited;
    Check(edited.SetDoc(text));
    edited.FindElem();
    edited.FindChildElem();
    Check(edited.IntoElem());
    Check(edited.AddElem(u"n", CString(value)));
    Check(edited.GetData() == CString(value));
    Check(edited.OutOfElem());
    CMarkup reread;
    Check(reread.SetDoc(edited.GetDoc()));
    pugi::xml_document editedOracle;
    Check(ParseOracle(edited.GetDoc(), &editedOracle));
    WalkBeside(reread, editedOracle);
    return 0;
}
