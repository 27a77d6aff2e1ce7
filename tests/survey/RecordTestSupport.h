// RecordTestSupport: record round trips, truncation checks and markup set-up
// for the tests of the model's small records and routings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/CString.h"
#include "survey/CArchiveVersion.h"
#include "survey/CMarkup.h"
#include "survey/CObjet.h"
#include "tests/survey/ModelTestSupport.h"

// The record of ob alone (its slot 5), stored at version.
std::string StoreRecord(CObjet& ob, int32_t version);
// Loads the record into ob from bytes at version; true when every byte was used.
bool LoadRecord(CObjet& ob, std::string_view bytes, int32_t version);
// Every shorter prefix of a whole record raises endOfFile when loaded into a
// fresh object of T; the number of prefixes that failed some other way.
template <class T>
int PrefixesNotEndOfFile(std::string_view bytes, int32_t version);
int PrefixFailureOtherThanEndOfFile(CObjet& fresh, std::string_view prefix, int32_t version);

template <class T>
int PrefixesNotEndOfFile(std::string_view bytes, int32_t version) {
    int bad = 0;
    for (size_t n = 0; n < bytes.size(); ++n) {
        T fresh;
        bad += PrefixFailureOtherThanEndOfFile(fresh, bytes.substr(0, n), version);
    }
    return bad;
}

// A markup whose main element is the document's root.
struct RootMarkup {
    CMarkup xml;
    explicit RootMarkup(const CString& doc);
};
