// libFuzzer target: bytes as a package descriptor, decoded as a folder's and as an
// archive's file, read, checked for the model's invariants and copied.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "kel/CKelControl.h"
#include "kel/TextFile.h"

namespace {

void Fail(int line) {
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}
// An expression of type void, so it can be the body of an unbraced if; __LINE__ expands where the
// check stands, which makes the printed line lead to the failed condition.
#define Check(condition) ((condition) ? void() : Fail(__LINE__))

void CheckPackage(const CKelControl& package, bool read) {
    const int outputs = static_cast<int>(package.m_outputs.size());
    const int categories = static_cast<int>(package.m_categories.size());
    // Without outputs the upper bound is max(0, 1) = 1, so -1 and 0 pass; with three outputs -1 to
    // 2 pass, and the next check then rules out -1, even after a failed read.
    if (read) Check(package.m_defaultOutput >= -1 && package.m_defaultOutput < std::max(outputs, 1));
    if (outputs > 0) Check(package.m_defaultOutput >= 0);
    for (const CKelControlProperty* property : package.m_properties) {
        // Without categories no index can pass, so a package holding a property must hold a
        // category too.
        Check(property->m_categoryIndex >= 0 && property->m_categoryIndex < categories);
        Check(!KelPropertyTypeName(property->m_type).IsEmpty());
        Check(property->m_optionTexts.size() == property->m_optionValues.size());
    }
    for (const CKelControlOutput* output : package.m_outputs) {
        for (const CKelControlContent* content : output->m_contents) {
            Check(!KelResourceModeName(content->m_mode).IsEmpty());
            Check(!KelContentPositionName(content->m_position).IsEmpty());
            Check(!KelContentTypeName(content->m_type).IsEmpty());
        }
    }
}

// A failed read does not end the run: what the package then holds must still copy and pass every
// check that does not depend on the result.
void ReadAndCopy(const CString& text) {
    CKelControl package;
    const bool read = package.ReadConfig(text);
    CheckPackage(package, read);
    const CKelControl copy(package);
    Check(copy.m_company.IsEmpty());
    Check(copy.m_outputs.size() == package.m_outputs.size());
    Check(copy.m_properties.size() == package.m_properties.size());
    Check(copy.m_categories.size() == package.m_categories.size());
    CheckPackage(copy, read);
    for (size_t i = 0; i < package.m_properties.size(); ++i) {
        CKelControlProperty* found = nullptr;
        Check(package.FindProperty(package.m_properties[i]->m_id, found));
        // The lookup ignores case and takes the first match, so the ids are compared, not the
        // pointers: with Color and color, the second id finds the first property.
        Check(found->m_id.CompareNoCase(package.m_properties[i]->m_id) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CString text;
    DecodeTextFile(bytes, text);
    ReadAndCopy(text);
    ReadAndCopy(DecodeArchiveDescriptor(bytes));
    return 0;
}
