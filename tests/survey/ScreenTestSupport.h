// ScreenTestSupport: element readers of the screen tests, positioned as the
// reader of the enclosing element leaves them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/CString.h"
#include "survey/CMarkup.h"
#include "tests/survey/ModelTestSupport.h"

// Reads the first child element of <parent>body</parent> into a new T, with
// the child position on it, as T::LoadFromXml expects.
template <class T>
std::unique_ptr<T> ReadFirstChild(const char16_t* parent, const char16_t* child, const CString& body) {
    const CString open = CString(u"<") + parent + u">", close = CString(u"</") + parent + u">";
    CMarkup xml;
    EXPECT_TRUE(OpenFragment(xml, (open + body + close).GetString(), parent));
    auto read = std::make_unique<T>();
    EXPECT_TRUE(xml.FindChildElem(child));
    read->LoadFromXml(xml);
    return read;
}
