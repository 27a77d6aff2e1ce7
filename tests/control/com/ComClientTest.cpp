// The control as a COM client sees it: the module's class factory, the names
// and DISPIDs of the dispatch interface, and every member driven through
// Invoke over the fixtures of the end-to-end tests, each outcome compared with
// the same calls on the engine linked into this program.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "tests/control/EndToEndRuns.h"
#include "tests/support/TempFolder.h"
#include "tests/support/U8.h"
// The system's headers last: the engine's share names with them.
#include "tests/control/com/ComClientSupport.h"
#include "control/com/ComGuids.h"
#include "control/com/ResourceIds.h"

namespace {

CString U(const std::string& s) { return CString::FromUtf8(s); }

// Makes the calls of one case through Invoke, in the order the scenario sets, and gathers what a
// host would see. The load call for an empty text or path is left out, and its result stays 0.
// Each Bstr is a named local because the VARIANTs only borrow its text, so it has to live until
// the call returns.
Outcome RunCom(Client& client, const Scenario& s) {
    Outcome o;
    if (!s.survey.empty()) {
        Bstr text(U(s.survey));
        o.loadSurvey = client.Short(u"LoadSurveyXML", {TextArg(text)});
    }
    if (!s.kel.empty()) {
        Bstr path(U(s.kel));
        o.loadKel = client.Short(u"LoadKELFile", {TextArg(path)});
    }
    Bstr identity(U(s.identity)), resolution(U(kBrowserResolution)), capabilities(U(s.capabilities));
    EXPECT_EQ(client.Call(u"SetBrowser", {TextArg(identity), TextArg(resolution), TextArg(capabilities)}), S_OK);
    for (const auto& [name, value] : s.variables) {
        Bstr n(U(name)), v(U(value));
        EXPECT_EQ(client.Short(u"SetVariable", {TextArg(n), TextArg(v)}), 0);
    }
    Bstr question(U(s.question));
    EXPECT_EQ(client.Call(u"ActiveQuestion", {TextArg(question)}, nullptr, DISPATCH_PROPERTYPUT), S_OK);
    // The five texts go by reference, so the control can replace each BSTR in place, and the Bstr
    // then frees whichever text it ends up with. The "(unset)" start shows which texts Compile
    // left alone: with nothing loaded, head still reads "(unset)". The output id is both input and
    // output and so starts as the requested id.
    Bstr message(u"(unset)"), outputId(U(s.requestedId)), head(u"(unset)"), placeholder(u"(unset)"), foot(u"(unset)");
    o.compile = client.Short(u"Compile", {TextRefArg(message), TextRefArg(outputId), TextRefArg(head),
                                          TextRefArg(placeholder), TextRefArg(foot)});
    o.message = message.Utf8(), o.outputId = outputId.Utf8(), o.head = head.Utf8(), o.placeholder = placeholder.Utf8(),
    o.foot = foot.Utf8();
    // Starts at -1, so that a number GetErrorInfo did not write cannot pass for a real 0.
    LONG code = -1, start = -1, length = -1;
    Bstr script(u"(unset)");
    EXPECT_EQ(client.Call(u"GetErrorInfo", {LongRefArg(&code), LongRefArg(&start), LongRefArg(&length), TextRefArg(script)}),
              S_OK);
    o.errorCode = code, o.errorStart = start, o.errorLength = length, o.errorScript = script.Utf8();
    VARIANT active;
    VariantInit(&active);
    EXPECT_EQ(client.Call(u"ActiveQuestion", {}, &active, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(V_VT(&active), VT_BSTR);
    // The text is read only when the type is VT_BSTR; for another type the union's pointer would
    // mean nothing. VariantClear then frees the text, which the caller of a property get owns.
    if (V_VT(&active) == VT_BSTR) o.activeQuestion = U8(FromBstr(V_BSTR(&active)));
    VariantClear(&active);
    return o;
}

// The ocx's full Windows path.
CString OcxPath() {
    const CString given = U(KET_OCX);
    wchar_t full[MAX_PATH * 4] = {};
    // A relative KET_OCX is resolved against the current directory. The returned length leaves out
    // the terminator and so sizes the CString; a failed call returns 0 and gives an empty path.
    const ULONG length = GetFullPathNameW(reinterpret_cast<LPCWSTR>(given.GetString()), MAX_PATH * 4, full, nullptr);
    return CString(reinterpret_cast<const char16_t*>(full), static_cast<int>(length));
}

// regsvr32's exit code (silent), or -1 when it could not be started.
long Regsvr32(bool unregister) {
    // The quotes keep a path with spaces one argument.
    CString command = CString(u"regsvr32.exe /s ") + (unregister ? u"/u " : u"") + u"\"" + OcxPath() + u"\"";
    // CreateProcessW may write into its command line, so it gets a buffer of its own instead of
    // the CString's constant text.
    std::wstring line(reinterpret_cast<const wchar_t*>(command.GetString()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    // Without the wait the caller could read the registry before the changes are made, and the
    // exit code would not be final.
    WaitForSingleObject(process.hProcess, INFINITE);
    ULONG code = 0;
    GetExitCodeProcess(process.hProcess, reinterpret_cast<Win32DWORD*>(&code));
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<long>(code);
}

// A text value below HKEY_CLASSES_ROOT (null name: the default), "(missing)" without one.
std::string ClassesValue(const std::u16string& key, const char16_t* name = nullptr) {
    // The size goes in and out in bytes: 2048 characters are 4096. RRF_RT_REG_SZ refuses values of
    // other types, and RegGetValueW terminates the text itself. A missing key, a missing value,
    // another type and a longer text all give "(missing)", which keeps them apart from a value
    // that is there but empty.
    wchar_t value[2048] = {};
    ULONG bytes = sizeof value;
    const LONG status = RegGetValueW(HKEY_CLASSES_ROOT, reinterpret_cast<LPCWSTR>(key.c_str()),
                                     reinterpret_cast<LPCWSTR>(name), RRF_RT_REG_SZ, nullptr, value,
                                     reinterpret_cast<Win32DWORD*>(&bytes));
    return status == ERROR_SUCCESS ? U8(CString(reinterpret_cast<const char16_t*>(value))) : "(missing)";
}
// Finds a key even when it has no default value, for which ClassesValue answers "(missing)" as
// well. A key that cannot be opened for reading counts as absent.
bool ClassesKeyExists(const std::u16string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, reinterpret_cast<LPCWSTR>(key.c_str()), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

// Follows the module's count of what keeps it loaded: S_OK from CanUnloadNow means it may go,
// S_FALSE that a control or a server lock holds it. The factory pointer held here does not count,
// and neither do failed creations, as the S_OK before LockServer shows.
TEST_F(ComClient, TheFactoryMakesControlsAndTheModuleCountsThem) {
    EXPECT_EQ(m_module.CanUnloadNow(), S_OK);
    void* none = nullptr;
    // The type library's id names no class, so no factory is given and the out pointer stays null.
    EXPECT_EQ(m_module.GetClassObject(kLibId, IID_IClassFactory, &none), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(none, nullptr);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(m_module.GetClassObject(kControlClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    // Any non-null outer object asks for aggregation; the factory is at hand and serves as one.
    IUnknown* outer = factory;
    void* object = nullptr;
    EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    // The control is no class factory, so this creation fails for its interface. The null pointer
    // and the S_OK below show that it leaves no object behind.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(m_module.CanUnloadNow(), S_OK);
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(m_module.CanUnloadNow(), S_FALSE);
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    IDispatch* control = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&control)), S_OK);
    // With the factory released, the control alone must hold the module.
    factory->Release();
    EXPECT_EQ(m_module.CanUnloadNow(), S_FALSE);
    IUnknown* dispatch = nullptr;
    // The dispatch interface answers under its own id as well as under IID_IDispatch. This extra
    // reference is released at once, so that the Release further down is the last and lets the
    // module go.
    EXPECT_EQ(control->QueryInterface(kDispatchId, reinterpret_cast<void**>(&dispatch)), S_OK);
    dispatch->Release();
    UINT count = 0;
    EXPECT_EQ(control->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    control->Release();
    EXPECT_EQ(m_module.CanUnloadNow(), S_OK);
}

// Pins the DISPID of each member, on which a host bound to the numbers relies. Apart from case a
// name must match whole: the leading part LoadSurvey and a name with a space inside are unknown.
TEST_F(ComClient, NamesWithoutRegardToCase) {
    Client client(m_module.CreateControl());
    ASSERT_NE(client.Get(), nullptr);
    const std::pair<const char16_t*, DISPID> members[] = {
        {u"AboutBox", DISPID_ABOUTBOX}, {u"LoadSurveyXML", 1}, {u"loadkelfile", 2}, {u"SETBROWSER", 3},
        {u"SetVariable", 4},          {u"compile", 5},       {u"ActiveQuestion", 6}, {u"getErrorInfo", 7},
    };
    for (const auto& [name, id] : members) EXPECT_EQ(client.Id(name), id) << U8(CString(name));
    EXPECT_EQ(client.Id(u"LoadSurvey"), DISPID_UNKNOWN);
    EXPECT_EQ(client.Id(u"Load SurveyXML"), DISPID_UNKNOWN);

    // Parameter names give their positions; an unknown one is reported and marked.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"compile"), const_cast<LPOLESTR>(L"FOOT"), const_cast<LPOLESTR>(L"nope"),
                        const_cast<LPOLESTR>(L"outputID")};
    // The first name is the member, the others are its parameters counted from 0. Compile takes
    // message, output id, head, placeholder and foot, so FOOT gives 4 and outputID 1. One unknown
    // name fails the call, yet the name after it is still resolved.
    DISPID ids[4] = {};
    EXPECT_EQ(client.Get()->GetIDsOfNames(IID_NULL, names, 4, LOCALE_USER_DEFAULT, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(ids[1], 4);
    EXPECT_EQ(ids[2], DISPID_UNKNOWN);
    EXPECT_EQ(ids[3], 1);
    // The interface id is a reserved argument of GetIDsOfNames and has to be IID_NULL.
    EXPECT_EQ(client.Get()->GetIDsOfNames(IID_IDispatch, names, 1, LOCALE_USER_DEFAULT, ids), DISP_E_UNKNOWNINTERFACE);
}

// Runs each scenario on the linked engine and through Invoke and compares whole Outcomes. Each
// gets a new control, so that no loaded package, variable or active question carries over to the
// next.
TEST_F(ComClient, EveryMemberThroughInvokeMatchesTheEngine) {
    const std::vector<Scenario> scenarios = EndToEndScenarios(m_temp);
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.label);
        Client client(m_module.CreateControl());
        ASSERT_NE(client.Get(), nullptr);
        const Outcome direct = RunDirect(s);
        EXPECT_EQ(RunCom(client, s), direct);
    }

    // A few outcomes by value, so that both sides cannot agree on a fault.
    const auto run = [&](const char* label) {
        // Run again on a new control, since the loop above keeps no outcomes.
        Client client(m_module.CreateControl());
        return RunCom(client, FindScenario(scenarios, label));
    };
    // A Compile that returns 0 leaves the message at the host's own text, while the placeholder
    // receives the compiled one.
    Outcome o = run("folder");
    EXPECT_EQ(o.compile, 0);
    EXPECT_EQ(o.outputId, "o");
    EXPECT_EQ(o.placeholder, "hello");
    EXPECT_EQ(o.message, "(unset)");
    EXPECT_EQ(o.activeQuestion, "Q1");
    o = run("nothing loaded");
    // -1 is Compile's own result with nothing loaded; a call that failed in Invoke would give
    // -32768.
    EXPECT_EQ(o.compile, -1);
    EXPECT_EQ(o.head, "(unset)");
    o = run("output by browser");
    EXPECT_EQ(o.outputId, "edge");
    o = run("no default output");
    // The error number comes back as Compile's result and again in the message, and the
    // placeholder keeps the host's text.
    EXPECT_EQ(o.compile, 7);
    EXPECT_EQ(o.message, "Error 7 while running content");
    EXPECT_EQ(o.placeholder, "(unset)");
    o = run("missing resource");
    // The load itself fails here, with 4, and GetErrorInfo's script text carries the reason.
    EXPECT_EQ(o.loadKel, 4);
    EXPECT_NE(o.errorScript.find("is missing"), std::string::npos) << o.errorScript;
    o = run("bundled with javascript");
    EXPECT_EQ(o.outputId, "stars");
}

// The reference here is the kept text, so a change that moves the control and the linked engine
// together is noticed too.
TEST_F(ComClient, EveryCaseThroughInvokeGivesTheLinuxBuildsKeptOutcome) {
    // The server's clock cannot be fixed from here: the fields that print it
    // are compared with the engine linked in (above), the rest with the file.
    const std::vector<Scenario> scenarios = EndToEndScenarios(m_temp);
    std::vector<std::pair<std::string, Outcome>> outcomes;
    for (const Scenario& s : scenarios) {
        Client client(m_module.CreateControl());
        ASSERT_NE(client.Get(), nullptr);
        outcomes.emplace_back(s.label, RunCom(client, s));
    }
    // Both texts lose the lines of the same fields, chosen from the scenarios' clockFields, so
    // that a clock value cannot make them differ.
    const std::string want = WithoutClockFields(ExpectedOutcomesText(), scenarios);
    // Ends the test with the file's path when there is nothing to compare with, instead of showing
    // the whole output as a difference.
    ASSERT_FALSE(want.empty()) << ExpectedOutcomesPath();
    const std::string got = WithoutClockFields(OutcomesText(outcomes), scenarios);
    EXPECT_EQ(got, want);
}

// Calls Invoke directly for what Client::Call does not build: named arguments, wrong counts and
// the index of a wrong argument. That index counts within the argument array as passed, last
// parameter first, and is not a parameter position.
TEST_F(ComClient, ArgumentsByNameByVariantAndTheirFaults) {
    Client client(m_module.CreateControl());
    ASSERT_NE(client.Get(), nullptr);
    IDispatch* d = client.Get();
    UINT argumentError = 99;

    // Named arguments in any order: SetVariable(strValue:=..., strName:=...).
    Bstr name(u"n"), value(u"v");
    // positions[i] is the parameter that named[i] fills: the value goes to 1, the name to 0. With
    // names the order is free, and cNamedArgs equals cArgs because no argument is positional.
    VARIANT named[] = {TextArg(value), TextArg(name)};
    DISPID positions[] = {1, 0};
    DISPPARAMS params{named, positions, 2, 2};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(d->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, &argumentError), S_OK);
    EXPECT_EQ(V_VT(&result), VT_I2);
    // Both arguments now claim parameter 0, and the one at index 1 is reported.
    DISPID twice[] = {0, 0};
    params.rgdispidNamedArgs = twice;
    EXPECT_EQ(d->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, &argumentError), DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(argumentError, 1u);

    // A number where a text goes by value is converted; by reference it is refused.
    VARIANT number;
    // The put turns the long 42 into the text "42", and the get hands it back as a BSTR that the
    // test has to free.
    VariantInit(&number);
    V_VT(&number) = VT_I4;
    V_I4(&number) = 42;
    EXPECT_EQ(client.Call(u"ActiveQuestion", {number}, nullptr, DISPATCH_PROPERTYPUT), S_OK);
    VARIANT active;
    VariantInit(&active);
    ASSERT_EQ(client.Call(u"ActiveQuestion", {}, &active, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(U8(FromBstr(V_BSTR(&active))), "42");
    VariantClear(&active);

    LONG code = 0, start = 0;
    Bstr script;
    // Last first, GetErrorInfo's arguments are script, length, start and code. The plain long
    // stands in the place of length, which has to go by reference, and is reported at index 1.
    VARIANT wrong[] = {TextRefArg(script), number, LongRefArg(&start), LongRefArg(&code)};
    DISPPARAMS four{wrong, nullptr, 4, 0};
    EXPECT_EQ(d->Invoke(7, IID_NULL, 0, DISPATCH_METHOD, &four, nullptr, nullptr, &argumentError), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argumentError, 1u);
    // Starting one element later drops the script, so three arguments meet four parameters. The
    // wrong length is still among them, yet the count is what gets reported.
    DISPPARAMS three{wrong + 1, nullptr, 3, 0};
    EXPECT_EQ(d->Invoke(7, IID_NULL, 0, DISPATCH_METHOD, &three, nullptr, nullptr, &argumentError), DISP_E_BADPARAMCOUNT);

    // VARIANT* arguments holding a text or nothing, as script hosts pass them.
    VARIANT slots[5];
    VARIANT refs[5];
    // Each argument points at a VARIANT that starts empty, so there is no BSTR for the control to
    // replace: it has to put one into the slot.
    for (int i = 0; i < 5; ++i) {
        VariantInit(&slots[i]);
        VariantInit(&refs[i]);
        V_VT(&refs[i]) = VT_BYREF | VT_VARIANT;
        V_VARIANTREF(&refs[i]) = &slots[i];
    }
    // -1 is Compile's answer with nothing loaded, so the call itself went through. The first slot
    // then holds an empty text. The slots belong to the test, which clears them.
    EXPECT_EQ(client.Short(u"Compile", {refs[0], refs[1], refs[2], refs[3], refs[4]}), -1);
    EXPECT_EQ(U8(FromBstr(V_BSTR(&slots[0]))), "");
    for (VARIANT& slot : slots) VariantClear(&slot);

    EXPECT_EQ(d->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, &three, nullptr, nullptr, &argumentError), DISP_E_MEMBERNOTFOUND);
    DISPPARAMS empty{nullptr, nullptr, 0, 0};
    // ActiveQuestion (6) is a property: called as a method it is not found, although its id
    // exists.
    EXPECT_EQ(d->Invoke(6, IID_NULL, 0, DISPATCH_METHOD, &empty, nullptr, nullptr, &argumentError), DISP_E_MEMBERNOTFOUND);
}

// The dialogs of the thread, as they show them: each one's title and the text
// of its item (a child at any depth), then it is closed with OK.
struct ShownDialog {
    std::string title, text;
};
// Runs on a second thread, because the one that opens a modal dialog stays in its call until the
// dialog closes. It polls every 20 ms for up to 500 tries, about 10 seconds, and stops after the
// first pass that closed a dialog. The result is empty when none appeared in that time.
std::vector<ShownDialog> CloseDialogsOf(ULONG thread, int item) {
    std::vector<ShownDialog> shown;
    // The window callbacks are plain functions and cannot capture, so what they need travels
    // through their LPARAM as a pointer to this struct. It stays valid because the enumeration
    // ends before EnumThreadWindows returns.
    struct Search {
        int item;
        std::vector<ShownDialog>* shown;
        bool last;
    } search{item, &shown, false};
    // A dialog may show before its item does (a frame before its page): it is
    // waited for, and closed without it at the last try.
    for (int tries = 0; tries < 500 && shown.empty(); ++tries) {
        search.last = tries == 499;
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM parameter) -> BOOL {
                auto& s = *reinterpret_cast<Search*>(parameter);
                wchar_t className[64] = {}, title[128] = {}, text[256] = {};
                GetClassNameW(window, className, 64);
                // #32770 is the window class of dialogs. TRUE moves on to the next window, and a
                // dialog still hidden gets another chance in the next pass.
                if (std::wstring(className) != L"#32770" || !IsWindowVisible(window)) return TRUE;
                GetWindowTextW(window, title, 128);
                struct Item {
                    int id;
                    HWND found;
                } child{s.item, nullptr};
                // EnumChildWindows visits nested children too, which finds an item on a page
                // inside a frame. The callback returns FALSE to stop at the first match.
                EnumChildWindows(
                    window,
                    [](HWND c, LPARAM p) -> BOOL {
                        auto& wanted = *reinterpret_cast<Item*>(p);
                        if (GetDlgCtrlID(c) != wanted.id) return TRUE;
                        wanted.found = c;
                        return FALSE;
                    },
                    reinterpret_cast<LPARAM>(&child));
                // Skipping the dialog leaves shown empty, which keeps the outer loop polling.
                if (!child.found && !s.last) return TRUE;
                if (child.found) GetWindowTextW(child.found, text, 256);
                s.shown->push_back({U8(CString(reinterpret_cast<const char16_t*>(title))),
                                    U8(CString(reinterpret_cast<const char16_t*>(text)))});
                // Posted rather than sent, so this thread does not wait while the dialog handles
                // OK. Title and text are read before, as the windows may be gone afterwards.
                PostMessageW(window, WM_COMMAND, IDOK, 0);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        Sleep(20);
    }
    return shown;
}

// A property bag of named VT_I4 values, as a container keeps them.
class Bag final : public IPropertyBag {
public:
    // The bag lives on the test's stack and its counts are constants, so no Release can free it
    // and QueryInterface can hand out the pointer without an AddRef.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override {
        if (IsEqualIID(interfaceId, IID_IUnknown) || IsEqualIID(interfaceId, IID_IPropertyBag)) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
        // Gives the first entry of that name; an unknown name fails and leaves the VARIANT
        // untouched.
        for (const auto& [key, number] : values)
            if (key == U8(CString(reinterpret_cast<const char16_t*>(name)))) {
                V_VT(value) = VT_I4;
                V_I4(value) = number;
                return S_OK;
            }
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* value) override {
        // Entries are appended without looking for an earlier one of the same name; Read would go
        // on giving the first.
        if (V_VT(value) != VT_I4) return E_INVALIDARG;
        values.emplace_back(U8(CString(reinterpret_cast<const char16_t*>(name))), V_I4(value));
        return S_OK;
    }
    std::vector<std::pair<std::string, LONG>> values;
};

// Takes one control through saving and loading, by stream and by property bag. IsDirty answers
// S_OK for changed and S_FALSE for unchanged; both are success codes, so they have to be compared
// by value.
TEST_F(ComClient, PersistsItsVersionAndIsDirtyAfterAnActiveQuestionPut) {
    Client client(m_module.CreateControl());
    ASSERT_NE(client.Get(), nullptr);
    IPersistStreamInit* persist = nullptr;
    ASSERT_EQ(client.Get()->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)), S_OK);
    CLSID classId{};
    EXPECT_EQ(persist->GetClassID(&classId), S_OK);
    EXPECT_TRUE(IsEqualCLSID(classId, kControlClassId));
    EXPECT_EQ(persist->InitNew(), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    Bstr question(u"Q1");
    ASSERT_EQ(client.Call(u"ActiveQuestion", {TextArg(question)}, nullptr, DISPATCH_PROPERTYPUT), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_OK);

    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    // The second argument says whether to clear the dirty mark: the save with FALSE leaves the
    // control dirty, the one with TRUE makes it clean. The second save goes on where the first
    // ended, so the stream now holds two records.
    EXPECT_EQ(persist->Save(stream, FALSE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_OK);
    EXPECT_EQ(persist->Save(stream, TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    ULARGE_INTEGER size{};
    EXPECT_EQ(persist->GetSizeMax(&size), S_OK);
    LARGE_INTEGER start{};
    // The position stands behind the two records and must go back to the start before reading.
    ASSERT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    BYTE bytes[8] = {};
    ULONG read = 0;
    ASSERT_EQ(stream->Read(bytes, 8, &read), S_OK);
    // Two saves of GetSizeMax bytes each: with records of 4 bytes, the 8 bytes asked for are all
    // there is.
    ASSERT_EQ(read, 2 * size.QuadPart);
    // The little-endian bytes of 0x00010000, the number the property bag holds under _Version
    // below.
    const BYTE version[] = {0x00, 0x00, 0x01, 0x00};
    EXPECT_EQ(std::string(bytes, bytes + 4), std::string(version, version + 4));
    ASSERT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    // Each Load takes one record and moves the position on, so two succeed and the third finds the
    // end.
    EXPECT_EQ(persist->Load(stream), S_OK);
    EXPECT_EQ(persist->Load(stream), S_OK);
    EXPECT_EQ(persist->Load(stream), E_FAIL); // nothing left to read
    stream->Release();
    // Nothing but the version is kept: the property stays as it was.
    VARIANT active;
    VariantInit(&active);
    ASSERT_EQ(client.Call(u"ActiveQuestion", {}, &active, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(U8(FromBstr(V_BSTR(&active))), "Q1");
    VariantClear(&active);
    persist->Release();

    IPersistPropertyBag* bagged = nullptr;
    ASSERT_EQ(client.Get()->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&bagged)), S_OK);
    ASSERT_EQ(client.Call(u"ActiveQuestion", {TextArg(question)}, nullptr, DISPATCH_PROPERTYPUT), S_OK);
    Bag bag;
    EXPECT_EQ(bagged->Save(&bag, TRUE, TRUE), S_OK);
    ASSERT_EQ(bag.values.size(), 1u);
    EXPECT_EQ(bag.values[0].first, "_Version");
    EXPECT_EQ(bag.values[0].second, 0x10000);
    EXPECT_EQ(bagged->Load(&bag, nullptr), S_OK);
    // A bag without _Version still loads, although its Read fails for the name.
    Bag empty;
    EXPECT_EQ(bagged->Load(&empty, nullptr), S_OK);
    bagged->Release();
}

TEST_F(ComClient, DrawsThePlaceholderFigureAndHasNoConnectionPoint) {
    Client client(m_module.CreateControl());
    ASSERT_NE(client.Get(), nullptr);
    IViewObject2* view = nullptr;
    ASSERT_EQ(client.Get()->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view)), S_OK);
    // A 40 by 20 picture of 32-bit pixels, black at first.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = 40;
    format.bmiHeader.biHeight = -20; // top-down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(picture, nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    // With row 0 at the top, pixel (x, y) is element y * 40 + x: (39, 19) is 799, the last of 800.
    // The mask drops the fourth byte, which holds no colour.
    const auto pixel = [&](int x, int y) { return static_cast<const uint32_t*>(bits)[y * 40 + x] & 0xFFFFFF; };
    const RECTL bounds{0, 0, 40, 20};
    // An aspect other than content and a missing device context are refused, and the corner
    // checked below is still black after both.
    EXPECT_EQ(view->Draw(DVASPECT_ICON, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), DV_E_DVASPECT);
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, nullptr, &bounds, nullptr, nullptr, 0),
              E_INVALIDARG);
    EXPECT_EQ(pixel(0, 0), 0u);
    ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), S_OK);
    // GDI may hold drawing back in a batch; without the flush the bits could be read before they
    // are written.
    GdiFlush();
    // An ellipse that fills the 40 by 20 bounds touches them in the middle of each side, hence the
    // black outline at (20, 0) and (0, 10), while the corners lie outside it.
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFu);   // the white fill in a corner
    EXPECT_EQ(pixel(39, 19), 0xFFFFFFu);
    EXPECT_EQ(pixel(20, 10), 0xFFFFFFu); // inside the ellipse
    EXPECT_EQ(pixel(20, 0), 0u);         // its outline at the top
    EXPECT_EQ(pixel(0, 10), 0u);         // and at the left
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(picture);
    DeleteDC(dc);
    SIZEL extent{};
    EXPECT_EQ(view->GetExtent(DVASPECT_CONTENT, -1, nullptr, &extent), S_OK);
    // Extents are in hundredths of a millimetre: 26.46 by 13.23 mm for a control that was given no
    // size.
    EXPECT_EQ(extent.cx, 2646);
    EXPECT_EQ(extent.cy, 1323);
    view->Release();

    IOleControl* control = nullptr;
    ASSERT_EQ(client.Get()->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&control)), S_OK);
    CONTROLINFO info{};
    info.cb = sizeof info;
    EXPECT_EQ(control->GetControlInfo(&info), S_OK);
    EXPECT_EQ(info.cAccel, 0);
    control->Release();

    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(client.Get()->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    // A non-null dummy that is never followed: the check for null then shows that the failed call
    // wrote the pointer.
    IConnectionPoint* point = reinterpret_cast<IConnectionPoint*>(1);
    EXPECT_EQ(container->FindConnectionPoint(kEventsId, &point), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point, nullptr);
    IEnumConnectionPoints* points = nullptr;
    ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
    // 7 likewise shows that Next writes the count. S_FALSE means that fewer were delivered than
    // asked for, here none.
    ULONG fetched = 7;
    EXPECT_EQ(points->Next(1, &point, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    points->Release();
    container->Release();
}

TEST_F(ComClient, AboutBoxShowsItsDialogModally) {
    Client client(m_module.CreateControl());
    ASSERT_NE(client.Get(), nullptr);
    std::vector<ShownDialog> shown;
    // Taken before the thread starts; asked for inside it, the id would be the closer's own.
    const ULONG self = GetCurrentThreadId();
    // Started before the call, because AboutBox returns only once its dialog is closed. The closer
    // writes shown, and the test reads it only after join, so no lock is needed.
    std::thread closer([&] { shown = CloseDialogsOf(self, IDC_ABOUT_SECOND_LINE); });
    EXCEPINFO exception{};
    const HRESULT result = client.Call(u"AboutBox", {}, nullptr, DISPATCH_METHOD, &exception);
    closer.join();
    EXPECT_EQ(result, S_OK) << U8(FromBstr(exception.bstrDescription));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "About KELEngine Control");
    EXPECT_FALSE(shown[0].text.empty());
}

TEST_F(ComClient, AsAnOleObjectItsStatusExtentAndThePropertiesVerb) {
    Client client(m_module.CreateControl());
    ASSERT_NE(client.Get(), nullptr);
    IOleObject* object = nullptr;
    ASSERT_EQ(client.Get()->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)), S_OK);
    Win32DWORD status = 0;
    EXPECT_EQ(object->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
    // 0x20191 is 131473, the text that the registration test expects under MiscStatus\1 for the
    // same control.
    EXPECT_EQ(status, 0x20191u);
    CLSID classId{};
    EXPECT_EQ(object->GetUserClassID(&classId), S_OK);
    EXPECT_TRUE(IsEqualCLSID(classId, kControlClassId));
    // Differs from the 2646 by 1323 of a new control, so a SetExtent without effect would be
    // noticed.
    SIZEL extent{5000, 2000};
    EXPECT_EQ(object->SetExtent(DVASPECT_CONTENT, &extent), S_OK);
    SIZEL got{};
    EXPECT_EQ(object->GetExtent(DVASPECT_CONTENT, &got), S_OK);
    EXPECT_EQ(got.cx, 5000);
    EXPECT_EQ(got.cy, 2000);
    EXPECT_EQ(object->SetExtent(DVASPECT_ICON, &extent), DV_E_DVASPECT);
    // Again a dummy that must be overwritten: without a site the call succeeds and gives null.
    IOleClientSite* site = reinterpret_cast<IOleClientSite*>(1);
    EXPECT_EQ(object->GetClientSite(&site), S_OK);
    EXPECT_EQ(site, nullptr);
    RECT area{0, 0, 100, 50};
    // Activation in place fails, as the control has no client site. An unknown verb gives a
    // success code instead, which a plain SUCCEEDED would not tell from a verb that ran.
    EXPECT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, &area), E_UNEXPECTED);
    EXPECT_EQ(object->DoVerb(7, nullptr, nullptr, 0, nullptr, &area), OLEOBJ_S_INVALIDVERB);

    object->Release();
}

TEST_F(ComClient, ThePropertiesVerbOpensTheFrameOverThePageModally) {
    Client client(m_module.CreateControl());
    ASSERT_NE(client.Get(), nullptr);
    IOleObject* object = nullptr;
    ASSERT_EQ(client.Get()->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)), S_OK);
    // The frame creates the page by its class, as registration would let it.
    IClassFactory* pages = nullptr;
    ASSERT_EQ(m_module.GetClassObject(kPropPageClassId, IID_IClassFactory, reinterpret_cast<void**>(&pages)), S_OK);
    // The registration holds for this process only and lets COM make the page without the
    // registry. It keeps a reference to the factory until it is revoked, which has to happen
    // before the fixture unloads the module.
    Win32DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kPropPageClassId, pages, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    std::vector<ShownDialog> shown;
    const ULONG self = GetCurrentThreadId();
    std::thread closer([&] { shown = CloseDialogsOf(self, IDC_PROPPAGE_TEXT); });
    RECT area{0, 0, 100, 50};
    // Returns once the closer has pressed OK in the frame. The text it looks for sits on the page,
    // a level below the frame whose title it reads.
    const HRESULT result = object->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr, 0, nullptr, &area);
    closer.join();
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    pages->Release();
    EXPECT_EQ(result, S_OK);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].title.find("KELEngine Control"), std::string::npos) << shown[0].title;
    EXPECT_EQ(shown[0].text, "The control has no properties to edit here.");
    object->Release();
}

TEST_F(ComClient, ThePropertyPageAndWhatContainersAsk) {
    // Held by pointer, so that the test can release the control before the last CanUnloadNow; a
    // plain local would live to the end of the scope and keep the module in use.
    auto client = std::make_unique<Client>(m_module.CreateControl());
    ASSERT_NE(client->Get(), nullptr);
    ISpecifyPropertyPages* specify = nullptr;
    ASSERT_EQ(client->Get()->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&specify)), S_OK);
    CAUUID pages{};
    ASSERT_EQ(specify->GetPages(&pages), S_OK);
    specify->Release();
    ASSERT_EQ(pages.cElems, 1u);
    EXPECT_TRUE(IsEqualCLSID(pages.pElems[0], kPropPageClassId));
    // The array was allocated for the caller, who frees it, as with the page's title below.
    CoTaskMemFree(pages.pElems);
    IProvideClassInfo2* classInfo = nullptr;
    ASSERT_EQ(client->Get()->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&classInfo)), S_OK);
    GUID events{};
    EXPECT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
    EXPECT_TRUE(IsEqualIID(events, kEventsId));
    // One above the known kind, which must be refused.
    EXPECT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID + 1, &events), E_INVALIDARG);
    classInfo->Release();

    IClassFactory* factory = nullptr;
    ASSERT_EQ(m_module.GetClassObject(kPropPageClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IPropertyPage* page = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPropertyPage, reinterpret_cast<void**>(&page)), S_OK);
    factory->Release();
    EXPECT_EQ(m_module.CanUnloadNow(), S_FALSE);
    PROPPAGEINFO info{};
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.cb, sizeof info);
    EXPECT_EQ(U8(CString(reinterpret_cast<const char16_t*>(info.pszTitle))), "General");
    EXPECT_GT(info.size.cx, 0);
    EXPECT_GT(info.size.cy, 0);
    CoTaskMemFree(info.pszTitle);
    IUnknown* objects[] = {client->Get()};
    EXPECT_EQ(page->SetObjects(1, objects), S_OK);
    // Passing no objects makes the page let go of the control. A reference kept past this point
    // would hold the control and fail the last check of the test.
    EXPECT_EQ(page->SetObjects(0, nullptr), S_OK);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    EXPECT_EQ(page->Apply(), S_OK);

    // The page's dialog inside a frame window: one static text, no input control.
    HWND frame = CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(frame, nullptr);
    RECT area{0, 0, info.size.cx, info.size.cy};
    EXPECT_EQ(page->Activate(frame, &area, TRUE), S_OK);
    EXPECT_EQ(page->Show(SW_SHOW), S_OK);
    // Activate makes the dialog a child of the frame, which has no other, so the first child is
    // the page.
    HWND dialog = GetWindow(frame, GW_CHILD);
    ASSERT_NE(dialog, nullptr);
    wchar_t text[256] = {};
    EXPECT_GT(GetDlgItemTextW(dialog, IDC_PROPPAGE_TEXT, text, 256), 0);
    int children = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++children;
    EXPECT_EQ(children, 1);
    EXPECT_EQ(page->Deactivate(), S_OK);
    // Deactivate destroys the dialog but not the page object, which is still there to be released.
    EXPECT_EQ(GetWindow(frame, GW_CHILD), nullptr);
    DestroyWindow(frame);
    page->Release();
    client.reset();
    EXPECT_EQ(m_module.CanUnloadNow(), S_OK);
}

} // namespace

namespace {

TEST_F(ComClient, Regsvr32RegistersTheProgIdCreatesAndUnregistrationRemoves) {
    const std::u16string control = u"CLSID\\{C8B9B3F4-CC73-444F-822D-CF925B19857F}";
    const std::u16string progId = u"KELENGINETESTER.KELEngineCtrl.1";
    const std::u16string library = u"TypeLib\\{16AAF3F6-F0AE-47EE-945F-78FE0D4740F3}\\1.0";
    // Unregistered however the test ends.
    struct Registration {
        // The initializer registers, and the destructor unregisters only if that worked. A failed
        // ASSERT returns from the test, which runs the destructor too.
        bool registered = Regsvr32(false) == 0;
        ~Registration() {
            if (registered) Regsvr32(true);
        }
    } registration;
    ASSERT_TRUE(registration.registered);

    const std::string path = U8(OcxPath());
    // The default value of each key. The empty text for Control means that the value is there and
    // empty, since ClassesValue would otherwise give "(missing)". MiscStatus holds the general
    // status, its subkey 1 the one for DVASPECT_CONTENT.
    const std::pair<std::u16string, std::string> values[] = {
        {control, "KELEngine Control"},
        {control + u"\\ProgID", "KELENGINETESTER.KELEngineCtrl.1"},
        {control + u"\\InprocServer32", path},
        {control + u"\\Control", ""},
        {control + u"\\ToolboxBitmap32", path + ", 1"},
        {control + u"\\MiscStatus", "0"},
        {control + u"\\MiscStatus\\1", "131473"},
        {control + u"\\TypeLib", "{16AAF3F6-F0AE-47EE-945F-78FE0D4740F3}"},
        {control + u"\\Version", "1.0"},
        {progId, "KELEngine Control"},
        {progId + u"\\CLSID", "{C8B9B3F4-CC73-444F-822D-CF925B19857F}"},
        {library, "KELEngineTester ActiveX Control module"},
    };
    for (const auto& [key, value] : values) {
        // The module path is compared without regard to case (the system may give its own case).
        const std::string got = ClassesValue(key);
        EXPECT_EQ(CString::FromUtf8(got).CompareNoCase(CString::FromUtf8(value)), 0) << U8(CString(key)) << ": " << got;
    }
    // With "Apartment" COM creates the control directly in this test's single-threaded apartment,
    // without a proxy between them.
    EXPECT_EQ(ClassesValue(control + u"\\InprocServer32", u"ThreadingModel"), "Apartment");
    const std::u16string page = u"CLSID\\{B8C33344-EEA3-4D99-B459-7DFBD43487B3}";
    EXPECT_EQ(ClassesValue(page), "KELEngine Property Page");
    EXPECT_EQ(CString::FromUtf8(ClassesValue(page + u"\\InprocServer32")).CompareNoCase(OcxPath()), 0);
    EXPECT_FALSE(ClassesKeyExists(page + u"\\ProgID"));
    EXPECT_FALSE(ClassesKeyExists(control + u"\\Insertable"));

    // Created by ProgID, then driven as a host does.
    CLSID classId{};
    // Goes through the registry, from ProgID to class id to the ocx, where the other tests ask the
    // loaded module's export for the factory.
    ASSERT_EQ(CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(progId.c_str()), &classId), S_OK);
    EXPECT_TRUE(IsEqualCLSID(classId, kControlClassId));
    IDispatch* created = nullptr;
    ASSERT_EQ(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&created)),
              S_OK);
    {
        // Owns created from here on and releases it at the end of the block, before the module is
        // to be freed and unregistered.
        Client client(created);
        const std::vector<Scenario> scenarios = EndToEndScenarios(m_temp);
        for (const char* label : {"folder", "bundled with javascript", "missing resource"}) {
            SCOPED_TRACE(label);
            const Scenario& s = FindScenario(scenarios, label);
            EXPECT_EQ(RunCom(client, s), RunDirect(s));
        }

        // The registered type library describes the same interface.
        ITypeInfo* info = nullptr;
        ASSERT_EQ(client.Get()->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), S_OK);
        BSTR name = nullptr, help = nullptr;
        // MEMBERID_NIL asks about the type itself instead of a member. Both texts belong to the
        // caller and are freed before the variables are used again.
        ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr), S_OK);
        EXPECT_EQ(U8(FromBstr(name)), "_DKELEngineTester");
        EXPECT_EQ(U8(FromBstr(help)), "Dispatch interface for KELEngine Control");
        SysFreeString(name);
        SysFreeString(help);
        for (const char16_t* member : {u"AboutBox", u"LoadSurveyXML", u"LoadKELFile", u"SetBrowser", u"SetVariable",
                                       u"Compile", u"ActiveQuestion", u"GetErrorInfo"}) {
            LPOLESTR names[] = {const_cast<LPOLESTR>(reinterpret_cast<LPCWSTR>(member))};
            MEMBERID id = 0;
            EXPECT_EQ(info->GetIDsOfNames(names, 1, &id), S_OK) << U8(CString(member));
            // The type library's numbers have to match those of GetIDsOfNames, or a host bound
            // early would call another member than one bound by name.
            EXPECT_EQ(id, client.Id(member)) << U8(CString(member));
        }
        info->Release();

        IProvideClassInfo2* classInfo = nullptr;
        ASSERT_EQ(client.Get()->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&classInfo)), S_OK);
        // GetClassInfo describes the class, where GetTypeInfo described its dispatch interface;
        // hence the other name and help text.
        ASSERT_EQ(classInfo->GetClassInfo(&info), S_OK);
        classInfo->Release();
        ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr), S_OK);
        EXPECT_EQ(U8(FromBstr(name)), "KELEngineTester");
        EXPECT_EQ(U8(FromBstr(help)), "KELEngine Control");
        SysFreeString(name);
        SysFreeString(help);
        info->Release();
    }
    // Lets COM drop modules it loaded that no object uses any more, now that the control is
    // released.
    CoFreeUnusedLibraries();

    // Cleared first, because the test now unregisters by itself and the destructor would otherwise
    // do it once more.
    registration.registered = false;
    ASSERT_EQ(Regsvr32(true), 0);
    EXPECT_EQ(CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(progId.c_str()), &classId), CO_E_CLASSSTRING);
    // Looked for as keys and not by value, so that a key left behind without a default value is
    // noticed too.
    EXPECT_FALSE(ClassesKeyExists(control));
    EXPECT_FALSE(ClassesKeyExists(progId));
    EXPECT_FALSE(ClassesKeyExists(library));
    EXPECT_FALSE(ClassesKeyExists(page));
    // A second unregistration finds no type library.
    EXPECT_NE(Regsvr32(true), 0);
}

} // namespace
