// What a dispatch call answers when the control raises: built into this program
// from the server's own source, as no host input makes the engine raise.
#include <new>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "control/com/DispatchExceptions.h"
#include "platform/CInvalidArgException.h"
#include "tests/support/U8.h"

namespace {

// The raise member is a plain function pointer, so the lambdas in the table must capture nothing.
// The code member is the value expected in scode; the dispatch call itself returns
// DISP_E_EXCEPTION in each case.
struct Case {
    const char* what;
    void (*raise)();
    HRESULT code;
    const char* description;
};

TEST(DispatchExceptions, EveryExceptionBecomesADispatchExceptionWithItsCause) {
    const Case cases[] = {
        {"invalid argument", [] { ThrowInvalidArgException(); }, E_INVALIDARG, "invalid argument"},
        {"out of memory", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY, "out of memory"},
        {"a standard exception", [] { throw std::runtime_error("the About box cannot be shown"); }, E_FAIL,
         "the About box cannot be shown"},
        {"anything else", [] { throw 7; }, E_UNEXPECTED, "unexpected failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXCEPINFO info{};
        // EXCEPINFO carries its error in either wCode or scode, so a stale 5 left beside a filled
        // scode would be ambiguous to a host.
        info.wCode = 5; // cleared first
        // Each raise throws before the S_OK is reached, so the result checked here can only come
        // from the guard.
        EXPECT_EQ(CallGuarded(&info, [&]() -> HRESULT {
                      c.raise();
                      return S_OK;
                  }),
                  DISP_E_EXCEPTION);
        EXPECT_EQ(info.scode, c.code);
        EXPECT_EQ(info.wCode, 0);
        EXPECT_EQ(U8(FromBstr(info.bstrSource)), "KELENGINETESTER.KELEngineCtrl.1");
        EXPECT_EQ(U8(FromBstr(info.bstrDescription)), c.description);
        // The strings of a filled EXCEPINFO belong to the caller, who frees them after reading.
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        // Without an EXCEPINFO the call still fails the same way.
        EXPECT_EQ(CallGuarded(nullptr, [&]() -> HRESULT {
                      c.raise();
                      return S_OK;
                  }),
                  DISP_E_EXCEPTION);
    }
}

TEST(DispatchExceptions, ACallThatReturnsKeepsItsResultAndTheExceptionInfoUntouched) {
    EXCEPINFO info{};
    // The 42 is a marker: had the guard wiped the record on a normal return, scode would read 0 at
    // the end.
    info.scode = 42;
    EXPECT_EQ(CallGuarded(&info, [] { return DISP_E_MEMBERNOTFOUND; }), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(CallGuarded(&info, [] { return S_OK; }), S_OK);
    EXPECT_EQ(info.scode, 42);
    EXPECT_EQ(info.bstrSource, nullptr);
}

} // namespace
