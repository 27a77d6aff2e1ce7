// CompiledCode: the owner of one script's compiled code. Its tokens are freed
// once, when the owner goes or is emptied; it moves but never copies. The
// pipeline works on the vector itself:
//   CompiledCode compiled;
//   language.CompileScript(text, &compiled.Code(), &code, &start, &length);
//   language.Execute(&compiled.Code(), &result, &runError, context);
#pragma once

#include <vector>

class CToken;

class CompiledCode {
public:
    CompiledCode() = default;
    ~CompiledCode();
    // The source is left empty.
    CompiledCode(CompiledCode&& other) noexcept;
    // Frees this owner's code first; the source is left empty.
    CompiledCode& operator=(CompiledCode&& other) noexcept;
    CompiledCode(const CompiledCode&) = delete;
    CompiledCode& operator=(const CompiledCode&) = delete;

    // The code vector (a CodeVector) that CompileScript fills and Execute runs.
    std::vector<CToken*>& Code() { return m_code; }
    const std::vector<CToken*>& Code() const { return m_code; }
    bool IsEmpty() const { return m_code.empty(); }
    // Frees every token; the code is empty afterwards.
    void Clear();

private:
    std::vector<CToken*> m_code; // owned
};
