// CodeBuilder: compiled code put together by hand for the language tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "language/CTazmoLanguage.h"
#include "language/CompiledCode.h"

class CodeBuilder {
public:
    CodeBuilder() = default;
    CodeBuilder(const CodeBuilder&) = delete;
    CodeBuilder& operator=(const CodeBuilder&) = delete;

    // Appends a token and returns its index; operands are code indices (-1 absent).
    int Add(int kind, double value, std::initializer_list<int> operands = {});
    int Number(double value);
    int String(const char16_t* text);
    int NumberSet(std::initializer_list<int> items);
    // A value that the engine leaves as it is (an Inert token), for array forms
    // no literal makes.
    int Fixed(CToken* value);
    CToken* operator[](int index) const { return code[static_cast<size_t>(index)]; }
    int Size() const { return static_cast<int>(code.size()); }

    CompiledCode compiled; // owns the tokens of code
    CodeVector& code = compiled.Code();
};

// A general String array of the given texts.
CToken* MakeStringArray(std::initializer_list<const char16_t*> texts);
