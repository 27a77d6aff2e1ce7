// CMarkup: the XML parser and writer every reader and writer of the system goes through.
// Parsing leaves the source as written; texts come from ranges of it.
#pragma once

#include <memory>

#include "platform/CString.h"

// Three positions walk the element tree: the parent, the main element and the
// current child of the main element; after SetDoc all three are none. Names
// compare exactly. Child searches only go forward from the last child found.
class CMarkup {
public:
    CMarkup();
    ~CMarkup();
    CMarkup(const CMarkup&) = delete;
    CMarkup& operator=(const CMarkup&) = delete;

    // False, with an empty tree, when the text does not parse or holds no element;
    // a NUL or a lone surrogate never parses. A DOCTYPE is skipped, never processed.
    bool SetDoc(const CString& text);
    CString GetDoc() const;

    // A null or empty name matches any element. Without a main element, FindChildElem
    // first takes the first element of the current level (the root at the top).
    bool FindElem(const char16_t* name = nullptr);
    bool FindChildElem(const char16_t* name = nullptr);
    bool IntoElem();
    bool OutOfElem();

    // Texts come with &lt; &gt; &amp; &apos; &quot; decoded and nothing else;
    // every getter gives the empty text when its position is none.
    CString GetAttrib(const char16_t* name) const;
    CString GetData() const;      // the main element
    CString GetChildData() const; // the child element
    // Mixed content: the child's own text before its first child element.
    CString GetChildText() const;

    // Adds <name>value</name> (or <name/>) and CR LF after the main element, or as
    // the parent's last child; the new element becomes the main position.
    // False, with nothing added, for a name that cannot be a tag name.
    bool AddElem(const char16_t* name, const CString& value = CString());

private:
    struct Core;
    std::unique_ptr<Core> m_core;
};
