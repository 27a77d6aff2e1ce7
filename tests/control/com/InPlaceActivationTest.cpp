// The control activated in place by a small container of the test: a hidden
// top-level window, a client site that is also the in-place site, and a frame
// and a document window; each records the calls it hears and counts its
// references, so that the order of the protocol, the window the control makes
// and every reference it takes and gives back can be checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interview/HostMessages.h"
#include "tests/support/U8.h"
// The system's headers last: the engine's share names with them.
#include "tests/control/com/ComClientSupport.h"
#include "control/com/CKELEngineCtrlWindow.h"

namespace {

using CallLog = std::vector<std::string>;

// The frame (IOleInPlaceFrame) or the document window (its IOleInPlaceUIWindow
// part), holding the active object it is given as a container does.
class FrameWindow final : public IOleInPlaceFrame {
public:
    // The log is held by reference and shared with the site, so it must outlive this object; the
    // name put before each call tells the frame from the document window.
    FrameWindow(const char* name, HWND window, CallLog& log) : m_name(name), m_window(window), m_log(log) {}
    // Gives back an active object that was still set at the end, so a failed test does not also
    // leak the control.
    ~FrameWindow() {
        if (m_active) m_active->Release();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override {
        // The four interfaces form a single inheritance chain, so one pointer serves them all.
        if (IsEqualIID(interfaceId, IID_IUnknown) || IsEqualIID(interfaceId, IID_IOleWindow) ||
            IsEqualIID(interfaceId, IID_IOleInPlaceUIWindow) || IsEqualIID(interfaceId, IID_IOleInPlaceFrame)) {
            *object = static_cast<IOleInPlaceFrame*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_references); }
    // Reaching zero deletes nothing, because the object is a member of Container. The count is
    // only a record: it must be back at 1 once the control has returned what it took.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_references); }

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        *window = m_window;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    // Null widths mean that the object wants no tool space, which is what the expected logs show
    // as "none".
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override {
        Log(std::string(".SetBorderSpace(") + (widths ? "widths" : "none") + ")");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR) override {
        Log(std::string(".SetActiveObject(") + (active ? "object" : "none") + ")");
        // The new object is referenced before the old one is released, so setting the same object
        // again cannot drop its count to zero in between. A null argument just lets go of the old
        // one.
        if (active) active->AddRef();
        if (m_active) m_active->Release();
        m_active = active;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    long References() const { return m_references; }
    IOleInPlaceActiveObject* Active() const { return m_active; }

private:
    void Log(const std::string& call) { m_log.push_back(m_name + call); }

    std::string m_name;
    HWND m_window;
    CallLog& m_log;
    long m_references = 1; // the test's own
    // An owned reference, taken and given back in SetActiveObject or at destruction.
    IOleInPlaceActiveObject* m_active = nullptr;
};

// How the container's site behaves.
struct SiteBehaviour {
    bool inPlace = true; // answers IOleInPlaceSite
    // CanInPlaceActivate has three kinds of answer: S_OK for yes, S_FALSE for no, and an error
    // code.
    HRESULT canActivate = S_OK;
    HRESULT onActivate = S_OK;
    HRESULT onUiActivate = S_OK;
    HRESULT windowContext = S_OK;
    bool document = true; // a document window besides the frame
    // Left, top, right and bottom in the parent's client coordinates: a window of 100 by 50 at
    // (10,20). It lies wholly inside the clip rectangle below, so by default nothing is cut off.
    RECT position{10, 20, 110, 70};
    RECT clip{0, 0, 400, 300};
};

// Both bases bring an IUnknown of their own. The one AddRef and Release here override both, so
// references taken through either interface end in the same count.
class Site final : public IOleClientSite, public IOleInPlaceSite {
public:
    Site(const SiteBehaviour& behaviour, HWND window, FrameWindow& frame, FrameWindow& document, CallLog& log)
        : m_behaviour(behaviour), m_window(window), m_frame(frame), m_document(document), m_log(log) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override {
        // IUnknown is answered through the client site whichever base is asked, since COM requires
        // one identity pointer per object. The in-place interfaces can be withheld to play a
        // container without in-place support.
        if (IsEqualIID(interfaceId, IID_IUnknown) || IsEqualIID(interfaceId, IID_IOleClientSite))
            *object = static_cast<IOleClientSite*>(this);
        else if (m_behaviour.inPlace && (IsEqualIID(interfaceId, IID_IOleWindow) ||
                                         IsEqualIID(interfaceId, IID_IOleInPlaceSite)))
            *object = static_cast<IOleInPlaceSite*>(this);
        else
            *object = nullptr;
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_references); }

    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(Win32DWORD, Win32DWORD, IMoniker** moniker) override {
        *moniker = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return Log("ShowObject"); }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        *window = m_window;
        return Log("GetWindow");
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override {
        // Logged before the answer is given, here and in the next two methods, so a refused step
        // still appears in the log as its last entry.
        Log("CanInPlaceActivate");
        return m_behaviour.canActivate;
    }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override {
        Log("OnInPlaceActivate");
        return m_behaviour.onActivate;
    }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override {
        Log("OnUIActivate");
        return m_behaviour.onUiActivate;
    }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        Log("GetWindowContext");
        *frame = nullptr;
        *document = nullptr;
        // A failure leaves both pointers null and no reference taken, so the control has nothing
        // to release from this call.
        if (FAILED(m_behaviour.windowContext)) return m_behaviour.windowContext;
        // The caller fills in cb before the call. It is kept so that a test can compare it with
        // the size of OLEINPLACEFRAMEINFO; 0 stands for no structure at all.
        m_frameInfoSize = info ? info->cb : 0;
        *frame = &m_frame;
        // A returned interface pointer carries a reference for the caller. The control has to
        // release the frame, and the document window when there is one, which the tests see as
        // counts back at 1.
        m_frame.AddRef();
        if (m_behaviour.document) {
            *document = &m_document;
            m_document.AddRef();
        }
        *position = m_behaviour.position;
        *clip = m_behaviour.clip;
        if (info) {
            info->fMDIApp = FALSE;
            info->hwndFrame = m_window;
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL undoable) override {
        Log("OnUIDeactivate(" + std::to_string(undoable) + ")");
        // The nested call comes after the log entry and before the answer, so the control is
        // re-entered in the middle of its own UI deactivation.
        if (deactivateFromUi) deactivateFromUi->InPlaceDeactivate();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
        Log("OnInPlaceDeactivate");
        // The query and its release move the control's count up and down once more. During the
        // final release this would end a control twice if it destroyed itself at each fall to
        // zero.
        if (queryOnDeactivate) {
            IUnknown* again = nullptr;
            if (SUCCEEDED(queryOnDeactivate->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again))))
                again->Release();
        }
        // The field is emptied before the release, so a repeated OnInPlaceDeactivate cannot
        // release the same reference again. This may be the control's last reference, so only the
        // site's own state is used afterwards.
        if (IUnknown* last = std::exchange(releaseOnDeactivate, nullptr)) last->Release();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    long References() const { return m_references; }
    UINT FrameInfoSize() const { return m_frameInfoSize; }

    // Containers that call back into the control while it deactivates (not owned):
    // deactivating it again from OnUIDeactivate, querying it or releasing it
    // (that reference is taken over) from OnInPlaceDeactivate.
    IOleInPlaceObject* deactivateFromUi = nullptr;
    IUnknown* queryOnDeactivate = nullptr;
    IUnknown* releaseOnDeactivate = nullptr;

private:
    // Returns S_OK so that a method can log and answer in one statement.
    HRESULT Log(const std::string& call) {
        m_log.push_back(call);
        return S_OK;
    }

    // A copy, so a test may reuse or change its SiteBehaviour afterwards; the frame, the document
    // window and the log are references and must outlive the site.
    SiteBehaviour m_behaviour;
    HWND m_window;
    FrameWindow& m_frame;
    FrameWindow& m_document;
    CallLog& m_log;
    long m_references = 1; // the test's own
    UINT m_frameInfoSize = 0;
};

// A hidden top-level window with the site, the frame and the document window over it.
class Container {
public:
    explicit Container(const SiteBehaviour& behaviour = SiteBehaviour())
        : parent(CreateWindowExW(0, reinterpret_cast<LPCWSTR>(u"STATIC"), nullptr, WS_POPUP | WS_CLIPCHILDREN, 0, 0, 400, 300, nullptr,
                                 nullptr, nullptr, nullptr)),
          frame("frame", parent, log), document("document", parent, log), site(behaviour, parent, frame, document, log) {}
    ~Container() {
        // The parent is null when a test has already destroyed the window itself. Destroying it
        // here also takes down a child window that is still there.
        if (parent) DestroyWindow(parent);
    }
    // The site refers to its sibling members and the window may be destroyed only once, so a copy
    // would be wrong on both counts.
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // The child windows of the parent.
    std::vector<HWND> Children() const {
        std::vector<HWND> children;
        // GW_CHILD gives the topmost direct child and GW_HWNDNEXT its next sibling, so
        // grandchildren are not counted.
        for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            children.push_back(child);
        return children;
    }

    // The order of declaration matters: members are built from top to bottom, and the frame, the
    // document window and the site take the window handle and a reference to the log. They are
    // destroyed in reverse, so the log outlives its users.
    HWND parent;
    CallLog log;
    FrameWindow frame;
    FrameWindow document;
    Site site;
};

// The control's interfaces that a container holds, released in the end.
struct Control {
    // A null dispatch leaves the three pointers null, which Ready reports, so a test can stop
    // before using them. Each successful query adds a reference that Release has to give back.
    explicit Control(IDispatch* dispatch) : client(dispatch) {
        if (!dispatch) return;
        dispatch->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
        dispatch->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace));
        dispatch->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active));
    }
    ~Control() { Release(); }
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    bool Ready() const { return object && inPlace && active; }
    // Every reference of the test but the client's.
    void Release() {
        if (object) object->Release();
        if (inPlace) inPlace->Release();
        if (active) active->Release();
        // Cleared so that the destructor's call does nothing after an explicit Release.
        object = nullptr, inPlace = nullptr, active = nullptr;
    }
    HRESULT Verb(LONG verb, const Container& container) {
        // A decoy: the control is to take its place from GetWindowContext. If it used this
        // rectangle, the tests would find a window of 1 by 1 at the origin instead of, say,
        // (10,20,110,70).
        RECT ignored{0, 0, 1, 1};
        return object->DoVerb(verb, nullptr, const_cast<Site*>(&container.site), 0, container.parent, &ignored);
    }

    Client client;
    IOleObject* object = nullptr;
    IOleInPlaceObject* inPlace = nullptr;
    IOleInPlaceActiveObject* active = nullptr;
};

// Gives the control the container's site, activates it with the verb and gives its window.
void Activate(Control& control, Container& container, LONG verb, HWND* window) {
    // An ASSERT leaves only the function it stands in, so callers wrap this one in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(control.Ready());
    // The site has to be set before the verb, because activation works through the client site the
    // control holds.
    ASSERT_EQ(control.object->SetClientSite(&container.site), S_OK);
    ASSERT_EQ(control.Verb(verb, container), S_OK);
    ASSERT_EQ(control.inPlace->GetWindow(window), S_OK);
}

// The window's rectangle in the parent's client coordinates.
RECT RectInParent(HWND window, HWND parent) {
    RECT area{};
    // GetWindowRect answers in screen coordinates. MapWindowPoints with a null source window
    // converts from the screen, treating the rectangle as its two corner points.
    GetWindowRect(window, &area);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// RECT has no comparison operator; as texts, rectangles can be compared with EXPECT_EQ and read in
// its message.
std::string Text(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// The window's region as "none" (no region: all of it shows), "empty" or its box.
std::string Region(HWND window) {
    // GetWindowRgn copies into a region that must already exist, hence the empty one made first.
    // Its coordinates count from the window's own upper left corner, not the parent's.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const int type = GetWindowRgn(window, region);
    RECT box{};
    GetRgnBox(region, &box);
    DeleteObject(region);
    // ERROR is the answer for a window without a region. It has to be told from NULLREGION, an
    // existing region that is empty: the first shows the whole window, the second nothing of it.
    if (type == ERROR) return "none";
    if (type == NULLREGION) return "empty";
    return Text(box);
}

// The system's IsWindow and SendMessageW give their names to the engine's
// stand-ins here: a window exists while it has a thread, and a message is sent
// with a time limit.
bool WindowExists(HWND window) { return GetWindowThreadProcessId(window, nullptr) != 0; }
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 5000, &result);
    return static_cast<LRESULT>(result);
}

// Reads the window's own style bit, because IsWindowVisible also asks for visible ancestors and
// the container's parent stays hidden in nearly all of these tests.
bool OwnStyleVisible(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// The first list is taken by value, so the shared constants below stay as they are when passed in.
CallLog Concat(CallLog first, const CallLog& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The site is asked for permission, told of the activation, asked for the parent window and last
// for the frame and the rectangles. The refusal tests cut this list short at the step that fails.
const CallLog kInPlaceSteps = {"CanInPlaceActivate", "OnInPlaceActivate", "GetWindow", "GetWindowContext"};
// The site hears first, then the frame, then the document window.
const CallLog kUiSteps = {"OnUIActivate", "frame.SetActiveObject(object)", "frame.SetBorderSpace(none)",
                          "document.SetActiveObject(object)", "document.SetBorderSpace(none)"};
// Taken down in the reverse order of the activation: document window, frame, and the site last.
// The 0 is the undoable flag, FALSE.
const CallLog kUiDeactivation = {"document.SetActiveObject(none)", "frame.SetActiveObject(none)", "OnUIDeactivate(0)"};

class InPlaceActivation : public ComClient {};

TEST_F(InPlaceActivation, EachActivatingVerbMakesTheWindowThroughTheSiteAndDeactivationUndoesIt) {
    struct Case {
        const char* label;
        LONG verb;
        CallLog activation;
        bool uiActive;
    };
    const Case cases[] = {
        {"in place", OLEIVERB_INPLACEACTIVATE, kInPlaceSteps, false},
        {"show", OLEIVERB_SHOW, Concat(kInPlaceSteps, {"ShowObject"}), false},
        {"ui activate", OLEIVERB_UIACTIVATE, Concat(kInPlaceSteps, kUiSteps), true},
        {"primary", OLEIVERB_PRIMARY, Concat(kInPlaceSteps, kUiSteps), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Container container;
        ASSERT_NE(container.parent, nullptr);
        Control control(m_module.CreateControl());
        ASSERT_TRUE(control.Ready());
        ASSERT_EQ(control.object->SetClientSite(&container.site), S_OK);
        // One reference is the test's own and one is the control's hold on its client site.
        EXPECT_EQ(container.site.References(), 2);

        ASSERT_EQ(control.Verb(c.verb, container), S_OK);
        EXPECT_EQ(container.log, c.activation);
        // Shows that the control set cb before asking for the window context.
        EXPECT_EQ(container.site.FrameInfoSize(), sizeof(OLEINPLACEFRAMEINFO));
        const std::vector<HWND> children = container.Children();
        ASSERT_EQ(children.size(), 1u);
        const HWND window = children[0];
        EXPECT_EQ(GetParent(window), container.parent);
        EXPECT_TRUE(OwnStyleVisible(window));
        EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
        // The buffer is char16_t because CString is built from that type; the cast only suits the
        // system's signature.
        char16_t className[64] = {};
        GetClassNameW(window, reinterpret_cast<LPWSTR>(className), 64);
        EXPECT_EQ(U8(CString(className)), U8(CString(CKELEngineCtrlWindow::kClassName)));
        EXPECT_EQ(Text(RectInParent(window, container.parent)), "(10,20,110,70)");
        EXPECT_EQ(Region(window), "none"); // all of it inside the clip rectangle

        HWND got = nullptr;
        EXPECT_EQ(control.inPlace->GetWindow(&got), S_OK);
        EXPECT_EQ(got, window);
        got = nullptr;
        EXPECT_EQ(control.active->GetWindow(&got), S_OK);
        EXPECT_EQ(got, window);
        // Both in-place interfaces derive from IOleWindow. Whichever pointer the control gives for
        // it, the same window must be the answer.
        IOleWindow* oleWindow = nullptr;
        ASSERT_EQ(control.object->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&oleWindow)), S_OK);
        got = nullptr;
        EXPECT_EQ(oleWindow->GetWindow(&got), S_OK);
        EXPECT_EQ(got, window);
        oleWindow->Release();
        // The frame and the document window hold the control as their active object while it is UI-active.
        EXPECT_EQ(container.frame.Active(), c.uiActive ? control.active : nullptr);
        // The pointers are compared directly, so the control must pass the same
        // IOleInPlaceActiveObject pointer that its QueryInterface returns.
        EXPECT_EQ(container.document.Active(), c.uiActive ? control.active : nullptr);

        // Activating again changes nothing.
        container.log.clear();
        EXPECT_EQ(control.Verb(c.verb, container), S_OK);
        // Showing sends ShowObject each time, even when the window is already there; the other
        // verbs find their state reached and stay silent.
        EXPECT_EQ(container.log, c.verb == OLEIVERB_SHOW ? CallLog{"ShowObject"} : CallLog{});
        EXPECT_EQ(container.Children().size(), 1u);

        container.log.clear();
        ASSERT_EQ(control.inPlace->InPlaceDeactivate(), S_OK);
        // UI deactivation comes before the in-place one. In the two cases that were not UI-active,
        // only OnInPlaceDeactivate is heard.
        EXPECT_EQ(container.log, Concat(c.uiActive ? kUiDeactivation : CallLog{}, {"OnInPlaceDeactivate"}));
        EXPECT_FALSE(WindowExists(window));
        EXPECT_TRUE(container.Children().empty());
        // Starts as the old handle, so the null found afterwards shows that the failing GetWindow
        // cleared it.
        got = window;
        EXPECT_EQ(control.inPlace->GetWindow(&got), E_FAIL);
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(container.frame.Active(), nullptr);
        // More references were held while active. What remains is the test's own and the client
        // site, which outlasts a deactivation.
        EXPECT_EQ(container.site.References(), 2); // the client site only
        EXPECT_EQ(container.frame.References(), 1);
        EXPECT_EQ(container.document.References(), 1);
        // Deactivating an inactive control succeeds and must not notify the site a second time.
        container.log.clear();
        EXPECT_EQ(control.inPlace->InPlaceDeactivate(), S_OK);
        EXPECT_EQ(control.inPlace->UIDeactivate(), S_OK);
        EXPECT_TRUE(container.log.empty());

        EXPECT_EQ(control.object->SetClientSite(nullptr), S_OK);
        EXPECT_EQ(container.site.References(), 1);
    }
}

TEST_F(InPlaceActivation, StepByStepUiActivationHidingAndShowing) {
    SiteBehaviour noDocument;
    noDocument.document = false; // the frame is also the document window
    Container container(noDocument);
    Control control(m_module.CreateControl());
    HWND window = nullptr;
    ASSERT_NO_FATAL_FAILURE(Activate(control, container, OLEIVERB_INPLACEACTIVATE, &window));
    // The log is emptied before each step, so each expected list holds the calls of that step
    // alone.
    container.log.clear();
    ASSERT_EQ(control.Verb(OLEIVERB_UIACTIVATE, container), S_OK);
    // GetWindowContext gave a null document window, so the calls to the document window drop out
    // and the frame is told only once.
    EXPECT_EQ(container.log, (CallLog{"OnUIActivate", "frame.SetActiveObject(object)", "frame.SetBorderSpace(none)"}));
    EXPECT_EQ(container.frame.Active(), control.active);

    // UI deactivation keeps the window.
    container.log.clear();
    EXPECT_EQ(control.inPlace->UIDeactivate(), S_OK);
    EXPECT_EQ(container.log, (CallLog{"frame.SetActiveObject(none)", "OnUIDeactivate(0)"}));
    EXPECT_EQ(container.frame.Active(), nullptr);
    EXPECT_TRUE(WindowExists(window));
    container.log.clear();
    EXPECT_EQ(control.inPlace->UIDeactivate(), S_OK);
    EXPECT_TRUE(container.log.empty());

    // Hiding UI-deactivates and hides the window; showing brings it back.
    ASSERT_EQ(control.Verb(OLEIVERB_PRIMARY, container), S_OK);
    container.log.clear();
    // OnInPlaceDeactivate is missing from the log because a hidden control stays active in place;
    // only its UI state ends.
    EXPECT_EQ(control.Verb(OLEIVERB_HIDE, container), S_OK);
    EXPECT_EQ(container.log, (CallLog{"frame.SetActiveObject(none)", "OnUIDeactivate(0)"}));
    EXPECT_TRUE(WindowExists(window));
    EXPECT_FALSE(OwnStyleVisible(window));
    container.log.clear();
    // The window still exists, so showing it again goes through none of the in-place steps. It
    // does not bring the UI-active state back either, which the Close at the end depends on.
    EXPECT_EQ(control.Verb(OLEIVERB_SHOW, container), S_OK);
    EXPECT_EQ(container.log, CallLog{"ShowObject"});
    EXPECT_TRUE(OwnStyleVisible(window));

    // The in-place interfaces' small members.
    MSG message{};
    // S_FALSE says that the key was not used, so the container goes on with it.
    EXPECT_EQ(control.active->TranslateAccelerator(&message), S_FALSE);
    EXPECT_EQ(control.active->OnFrameWindowActivate(TRUE), S_OK);
    EXPECT_EQ(control.active->OnDocWindowActivate(FALSE), S_OK);
    RECT border{0, 0, 400, 300};
    EXPECT_EQ(control.active->ResizeBorder(&border, &container.frame, TRUE), S_OK);
    EXPECT_EQ(control.active->EnableModeless(FALSE), S_OK);
    EXPECT_EQ(control.inPlace->ContextSensitiveHelp(TRUE), E_NOTIMPL);
    EXPECT_EQ(control.inPlace->ReactivateAndUndo(), INPLACE_E_NOTUNDOABLE);
    // Asked while the window exists, so the answer is about the null argument and not the E_FAIL
    // of an inactive control.
    EXPECT_EQ(control.inPlace->GetWindow(nullptr), E_POINTER);

    // Verbs without an in-place meaning.
    EXPECT_EQ(control.Verb(OLEIVERB_OPEN, container), E_NOTIMPL);
    EXPECT_EQ(control.Verb(OLEIVERB_DISCARDUNDOSTATE, container), E_NOTIMPL);
    // OLEOBJ_S_INVALIDVERB is a success code, so SUCCEEDED would not tell it from a verb that was
    // carried out; the exact value is checked.
    EXPECT_EQ(control.Verb(3, container), OLEOBJ_S_INVALIDVERB);

    container.log.clear();
    EXPECT_EQ(control.object->Close(OLECLOSE_NOSAVE), S_OK);
    // After the hiding the control was shown but not UI-activated again, so closing has no UI
    // state to end.
    EXPECT_EQ(container.log, CallLog{"OnInPlaceDeactivate"});
    EXPECT_FALSE(WindowExists(window));
    EXPECT_EQ(control.object->SetClientSite(nullptr), S_OK);
    EXPECT_EQ(container.site.References(), 1);
    EXPECT_EQ(container.frame.References(), 1);
}

TEST_F(InPlaceActivation, TheWindowIsClippedToTheClipRectangleAndMovedBySetObjectRects) {
    struct Case {
        const char* label;
        RECT position, clip;
        const char* region; // in the window's coordinates
    };
    // The region is the overlap of position and clip, moved to the window's origin. For
    // (300,250,420,330) the overlap with the clip is (300,250,400,300); less (300,250), that gives
    // (0,0,100,50). For (-20,-10,80,40) it is (0,0,80,40), which becomes (20,10,100,50). When
    // nothing is cut off there is no region, rather than one as large as the window.
    const Case cases[] = {
        {"inside", {10, 20, 110, 70}, {0, 0, 400, 300}, "none"},
        {"clip equal to position", {10, 20, 110, 70}, {10, 20, 110, 70}, "none"},
        {"cut on the right and below", {300, 250, 420, 330}, {0, 0, 400, 300}, "(0,0,100,50)"},
        {"cut on the left and above", {-20, -10, 80, 40}, {0, 0, 400, 300}, "(20,10,100,50)"},
        {"inside a smaller clip", {10, 20, 110, 70}, {30, 30, 60, 50}, "(20,10,50,30)"},
        {"outside the clip", {10, 20, 110, 70}, {200, 200, 300, 300}, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Made at the rectangles.
        SiteBehaviour behaviour;
        behaviour.position = c.position;
        behaviour.clip = c.clip;
        Container container(behaviour);
        Control control(m_module.CreateControl());
        HWND window = nullptr;
        ASSERT_NO_FATAL_FAILURE(Activate(control, container, OLEIVERB_INPLACEACTIVATE, &window));
        EXPECT_EQ(Text(RectInParent(window, container.parent)), Text(c.position));
        EXPECT_EQ(Region(window), c.region);
        // Clipping must not shrink the window itself: cut on the right and below, it still
        // measures 120 by 80 while 100 by 50 shows.
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, c.position.right - c.position.left);
        EXPECT_EQ(client.bottom, c.position.bottom - c.position.top);

        // Moved there from elsewhere.
        const RECT start{5, 5, 50, 30}, everywhere{0, 0, 400, 300};
        // This rectangle lies wholly inside its clip, so a region left from the creation must be
        // removed. The move after it then has to set the region anew and cannot pass with the old
        // one.
        ASSERT_EQ(control.inPlace->SetObjectRects(&start, &everywhere), S_OK);
        EXPECT_EQ(Text(RectInParent(window, container.parent)), Text(start));
        EXPECT_EQ(Region(window), "none");
        ASSERT_EQ(control.inPlace->SetObjectRects(&c.position, &c.clip), S_OK);
        EXPECT_EQ(Text(RectInParent(window, container.parent)), Text(c.position));
        EXPECT_EQ(Region(window), c.region);
        HWND same = nullptr;
        EXPECT_EQ(control.inPlace->GetWindow(&same), S_OK);
        // The same handle shows that the window was moved and not made again.
        EXPECT_EQ(same, window);

        // The null rectangle is tried while the control is active; after the deactivation, valid
        // rectangles are refused as well, with a code that names the state.
        EXPECT_EQ(control.inPlace->SetObjectRects(nullptr, &c.clip), E_POINTER);
        EXPECT_EQ(control.inPlace->InPlaceDeactivate(), S_OK);
        EXPECT_EQ(control.inPlace->SetObjectRects(&c.position, &c.clip), OLE_E_NOT_INPLACEACTIVE);
    }
}

TEST_F(InPlaceActivation, RefusalsAndMissingSitesMakeNoWindowAndKeepNoReference) {
    struct Case {
        const char* label;
        bool withSite;
        SiteBehaviour behaviour;
        HRESULT result;
        CallLog calls;
    };
    SiteBehaviour plain, notInPlace, refuses, refusesWithError, activationFails, noContext;
    notInPlace.inPlace = false;
    // S_FALSE passes a SUCCEEDED test, so the control has to look for S_OK itself. The table
    // expects this refusal as E_FAIL, while a real error code comes back unchanged.
    refuses.canActivate = S_FALSE;
    refusesWithError.canActivate = E_ACCESSDENIED;
    activationFails.onActivate = E_OUTOFMEMORY;
    noContext.windowContext = E_NOTIMPL;
    const Case cases[] = {
        {"no client site", false, plain, E_UNEXPECTED, {}},
        {"a site without IOleInPlaceSite", true, notInPlace, E_NOINTERFACE, {}},
        {"CanInPlaceActivate says no", true, refuses, E_FAIL, {"CanInPlaceActivate"}},
        {"CanInPlaceActivate fails", true, refusesWithError, E_ACCESSDENIED, {"CanInPlaceActivate"}},
        {"OnInPlaceActivate fails", true, activationFails, E_OUTOFMEMORY, {"CanInPlaceActivate", "OnInPlaceActivate"}},
        // The site heard of the activation, so it hears of its end.
        {"no window context", true, noContext, E_NOTIMPL, Concat(kInPlaceSteps, {"OnInPlaceDeactivate"})},
    };
    for (const Case& c : cases) {
        // The four verbs share the in-place steps and meet the same obstacle, so result and log
        // depend on the case alone. The 6 cases give 24 runs, each with a container and a control
        // of its own.
        for (const LONG verb : {OLEIVERB_INPLACEACTIVATE, OLEIVERB_UIACTIVATE, OLEIVERB_SHOW, OLEIVERB_PRIMARY}) {
            SCOPED_TRACE(std::string(c.label) + ", verb " + std::to_string(verb));
            Container container(c.behaviour);
            Control control(m_module.CreateControl());
            ASSERT_TRUE(control.Ready());
            // Verb hands the container's site to DoVerb in each case. Without SetClientSite the
            // result is still E_UNEXPECTED and the log empty, so the control must go by the site
            // it was given beforehand and not by DoVerb's argument.
            if (c.withSite) {
                ASSERT_EQ(control.object->SetClientSite(&container.site), S_OK);
            }
            EXPECT_EQ(control.Verb(verb, container), c.result);
            EXPECT_EQ(container.log, c.calls);
            EXPECT_TRUE(container.Children().empty());
            // A value that is neither null nor a real window, so the null checked below must have
            // been written by GetWindow.
            HWND window = reinterpret_cast<HWND>(1);
            EXPECT_EQ(control.inPlace->GetWindow(&window), E_FAIL);
            EXPECT_EQ(window, nullptr);
            // With a client site the count is 2, the test's reference and the control's; the
            // in-place site taken during the attempt must be given back on each failing path.
            EXPECT_EQ(container.site.References(), c.withSite ? 2 : 1);
            EXPECT_EQ(container.frame.References(), 1);
            EXPECT_EQ(container.document.References(), 1);
            // A failed activation leaves nothing to undo, so the deactivation succeeds without a
            // call to the site.
            container.log.clear();
            EXPECT_EQ(control.inPlace->InPlaceDeactivate(), S_OK);
            EXPECT_TRUE(container.log.empty());
        }
    }
}

TEST_F(InPlaceActivation, AFailedUiActivationLeavesTheControlActiveInPlace) {
    SiteBehaviour refusesUi;
    refusesUi.onUiActivate = E_ACCESSDENIED;
    Container container(refusesUi);
    Control control(m_module.CreateControl());
    ASSERT_TRUE(control.Ready());
    ASSERT_EQ(control.object->SetClientSite(&container.site), S_OK);
    // The verb reports the site's refusal although the in-place part has succeeded, so a failing
    // result does not mean that there is no window.
    EXPECT_EQ(control.Verb(OLEIVERB_UIACTIVATE, container), E_ACCESSDENIED);
    // The site is asked before the frame, so its refusal comes before an active object has been
    // set that would have to be taken back.
    EXPECT_EQ(container.log, Concat(kInPlaceSteps, {"OnUIActivate"}));
    EXPECT_EQ(container.frame.Active(), nullptr);
    HWND window = nullptr;
    EXPECT_EQ(control.inPlace->GetWindow(&window), S_OK);
    EXPECT_TRUE(WindowExists(window));
    container.log.clear();
    EXPECT_EQ(control.inPlace->InPlaceDeactivate(), S_OK);
    EXPECT_EQ(container.log, CallLog{"OnInPlaceDeactivate"}); // it never was UI-active
    EXPECT_FALSE(WindowExists(window));
    EXPECT_EQ(control.object->SetClientSite(nullptr), S_OK);
    EXPECT_EQ(container.site.References(), 1);
    EXPECT_EQ(container.frame.References(), 1);
}

TEST_F(InPlaceActivation, EndingTheControlWhileActiveLeavesNoWindowAndNoReference) {
    enum class End { ReleaseAll, Close, RemoveSite, NewSite, CloseHeldBySite };
    enum class CallBack { None, DeactivateFromUi, QueryWhileDeactivating };
    struct Case {
        const char* label;
        End end;
        LONG verb;
        CallLog deactivation;
        CallBack callBack = CallBack::None;
    };
    // A control that is UI-active ends in both stages, whichever way the end comes.
    const CallLog uiThenInPlace = Concat(kUiDeactivation, {"OnInPlaceDeactivate"});
    const Case cases[] = {
        {"released in place", End::ReleaseAll, OLEIVERB_INPLACEACTIVATE, {"OnInPlaceDeactivate"}},
        {"closed in place", End::Close, OLEIVERB_INPLACEACTIVATE, {"OnInPlaceDeactivate"}},
        {"closed UI-active", End::Close, OLEIVERB_UIACTIVATE, uiThenInPlace},
        {"site removed", End::RemoveSite, OLEIVERB_UIACTIVATE, uiThenInPlace},
        {"site replaced", End::NewSite, OLEIVERB_INPLACEACTIVATE, {"OnInPlaceDeactivate"}},
        // The site calls back while the control deactivates.
        {"deactivated again from OnUIDeactivate", End::Close, OLEIVERB_UIACTIVATE, uiThenInPlace,
         CallBack::DeactivateFromUi},
        {"queried while released", End::ReleaseAll, OLEIVERB_INPLACEACTIVATE, {"OnInPlaceDeactivate"},
         CallBack::QueryWhileDeactivating},
        {"last reference released by the site while closed", End::CloseHeldBySite, OLEIVERB_UIACTIVATE,
         uiThenInPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Container container;
        // Provides the second site for the replacement case. In the others it goes unused, and its
        // count stays at 1.
        Container other;
        // Held by pointer so that a case can drop the control in the middle of the run.
        auto control = std::make_unique<Control>(m_module.CreateControl());
        HWND window = nullptr;
        ASSERT_NO_FATAL_FAILURE(Activate(*control, container, c.verb, &window));
        // While active, the control holds the site beyond its client site reference, so a later
        // count of 1 shows that both kinds were given back.
        EXPECT_GT(container.site.References(), 2);
        switch (c.callBack) {
        case CallBack::None: break;
        // Needs a UI-active control, since OnUIDeactivate is not sent otherwise. The expected log
        // equals that of a plain close: the nested deactivation must not make a second
        // OnInPlaceDeactivate.
        case CallBack::DeactivateFromUi: container.site.deactivateFromUi = control->inPlace; break;
        case CallBack::QueryWhileDeactivating: container.site.queryOnDeactivate = control->object; break;
        }
        container.log.clear();
        switch (c.end) {
        // Drops the three interfaces and then the client, so the deactivation has to happen within
        // the last release, without a Close before it.
        case End::ReleaseAll: control.reset(); break;
        case End::Close: EXPECT_EQ(control->object->Close(OLECLOSE_SAVEIFDIRTY), S_OK); break;
        case End::RemoveSite: EXPECT_EQ(control->object->SetClientSite(nullptr), S_OK); break;
        case End::NewSite: EXPECT_EQ(control->object->SetClientSite(&other.site), S_OK); break;
        case End::CloseHeldBySite: {
            // The container lets go of all of its references but one, which the site
            // releases while the control deactivates: the control's own last.
            IOleObject* held = control->object;
            // Taken before the reset, so the control outlives it with exactly this reference;
            // CanUnloadNow confirms that it still exists. The site gives the reference up during
            // Close, so the control must keep itself alive until Close has returned, and held must
            // not be used after that.
            held->AddRef();
            container.site.releaseOnDeactivate = held;
            control.reset();
            EXPECT_EQ(m_module.CanUnloadNow(), S_FALSE);
            EXPECT_EQ(held->Close(OLECLOSE_NOSAVE), S_OK);
            break;
        }
        }
        EXPECT_EQ(container.log, c.deactivation);
        // The site only borrows these pointers, and the control may be gone by now, so they are
        // cleared before anything else can reach the site.
        container.site.deactivateFromUi = nullptr;
        container.site.queryOnDeactivate = nullptr;
        // In the case that set it, the null shows that OnInPlaceDeactivate ran and released the
        // reference.
        EXPECT_EQ(container.site.releaseOnDeactivate, nullptr);
        EXPECT_FALSE(WindowExists(window));
        EXPECT_TRUE(container.Children().empty());
        EXPECT_EQ(container.frame.Active(), nullptr);
        // Nothing reaches the old site any more.
        container.log.clear();
        // No control is left here after ReleaseAll and CloseHeldBySite. In the other cases it is
        // still held, and deactivating or hiding it must stay silent; the result of the hide is
        // not checked.
        if (control) {
            EXPECT_EQ(control->inPlace->InPlaceDeactivate(), S_OK);
            control->Verb(OLEIVERB_HIDE, container);
            // Released before the counts are read, since a closed control may still hold its
            // client site.
            control.reset();
        }
        EXPECT_TRUE(container.log.empty());
        EXPECT_EQ(container.site.References(), 1);
        EXPECT_EQ(container.frame.References(), 1);
        EXPECT_EQ(container.document.References(), 1);
        EXPECT_EQ(other.site.References(), 1);
        // The module may be unloaded only when no object of it is alive, so this also catches a
        // control that outlived its last release.
        EXPECT_EQ(m_module.CanUnloadNow(), S_OK);
    }
}

TEST_F(InPlaceActivation, AParentDestroyedFirstTakesTheWindowWithIt) {
    Container container;
    Control control(m_module.CreateControl());
    HWND window = nullptr;
    ASSERT_NO_FATAL_FAILURE(Activate(control, container, OLEIVERB_INPLACEACTIVATE, &window));
    ASSERT_TRUE(DestroyWindow(container.parent));
    // Keeps the Container from destroying the window a second time.
    container.parent = nullptr;
    EXPECT_FALSE(WindowExists(window));
    // The system destroys child windows with their parent, without a call through the control's
    // interfaces. The control has to notice and stop giving out the dead handle.
    EXPECT_EQ(control.inPlace->GetWindow(&window), E_FAIL);
    const RECT area{0, 0, 10, 10};
    EXPECT_EQ(control.inPlace->SetObjectRects(&area, &area), OLE_E_NOT_INPLACEACTIVE);
    container.log.clear();
    EXPECT_EQ(control.inPlace->InPlaceDeactivate(), S_OK);
    // Although the window is gone, the activation has not ended for the site, so it still has to
    // hear of the end.
    EXPECT_EQ(container.log, CallLog{"OnInPlaceDeactivate"});
    EXPECT_EQ(container.site.References(), 2);

    // Activated again without deactivation: the old activation ends first, and
    // a site window that is gone gives no new one.
    Container again;
    ASSERT_NO_FATAL_FAILURE(Activate(control, again, OLEIVERB_INPLACEACTIVATE, &window));
    // The Site keeps its own copy of the handle, so the control will be given that of a destroyed
    // window and not a null one.
    ASSERT_TRUE(DestroyWindow(again.parent));
    again.parent = nullptr;
    again.log.clear();
    // The particular error is left open; what counts is the failure and the order of the calls.
    // The old activation ends, the four in-place steps run again, the window cannot be made under
    // the dead parent, and the site is told that this second activation is over too.
    EXPECT_TRUE(FAILED(control.Verb(OLEIVERB_UIACTIVATE, again)));
    EXPECT_EQ(again.log, Concat({"OnInPlaceDeactivate"}, Concat(kInPlaceSteps, {"OnInPlaceDeactivate"})));
    EXPECT_EQ(control.inPlace->GetWindow(&window), E_FAIL);
    EXPECT_EQ(control.object->SetClientSite(nullptr), S_OK);
    EXPECT_EQ(again.site.References(), 1);
    EXPECT_EQ(again.frame.References(), 1);
    EXPECT_EQ(again.document.References(), 1);
}

// A 40 by 20 top-down picture of 32-bit pixels, black at first, selected into a memory context.
class Picture {
public:
    static constexpr int kWidth = 40, kHeight = 20;
    Picture() : m_dc(CreateCompatibleDC(nullptr)) {
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = kWidth;
        // A negative height makes the rows run from the top down, so the first pixel in memory is
        // the upper left one and Pixel can index by y directly.
        format.bmiHeader.biHeight = -kHeight;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        // The pixel memory belongs to the bitmap and goes with it, so m_bits is valid only while
        // m_bitmap exists and is not freed separately.
        m_bitmap = CreateDIBSection(m_dc, &format, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        if (m_bitmap) m_old = SelectObject(m_dc, m_bitmap);
    }
    ~Picture() {
        if (m_bitmap) {
            // A bitmap cannot be deleted while it is selected into a context, so the former one is
            // put back first.
            SelectObject(m_dc, m_old);
            DeleteObject(m_bitmap);
        }
        DeleteDC(m_dc);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Ready() const { return m_bitmap != nullptr; }
    HDC Dc() const { return m_dc; }
    uint32_t Pixel(int x, int y) const {
        // GDI may hold drawing calls back in a batch; without the flush the memory could be read
        // before they have reached it.
        GdiFlush();
        // Rows of 32-bit pixels need no padding, so row y starts at y * 40: Pixel(39, 19) reads
        // entry 799, the last of 800. The coordinates are not checked. The mask drops the top
        // byte, which is no part of the colour.
        return static_cast<const uint32_t*>(m_bits)[y * kWidth + x] & 0xFFFFFF;
    }
    std::vector<uint32_t> Pixels() const {
        std::vector<uint32_t> all;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) all.push_back(Pixel(x, y));
        return all;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    void* m_bits = nullptr;
};

TEST_F(InPlaceActivation, TheWindowPaintsThePlaceholderFigureAsTheViewObjectDrawsIt) {
    SiteBehaviour small;
    // Window and picture have the same size, here (10,20,50,40) in the parent, so their pixels can
    // be compared one to one without scaling.
    small.position = RECT{10, 20, 10 + Picture::kWidth, 20 + Picture::kHeight};
    Container container(small);
    Control control(m_module.CreateControl());
    HWND window = nullptr;
    ASSERT_NO_FATAL_FAILURE(Activate(control, container, OLEIVERB_INPLACEACTIVATE, &window));

    IViewObject2* view = nullptr;
    ASSERT_EQ(control.object->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view)), S_OK);
    Picture drawn;
    ASSERT_TRUE(drawn.Ready());
    const RECTL bounds{0, 0, Picture::kWidth, Picture::kHeight};
    // The view object's drawing is the reference for the three ways of painting the window that
    // follow.
    ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, drawn.Dc(), &bounds, nullptr, nullptr, 0),
              S_OK);
    view->Release();

    // The client area printed (WM_PRINTCLIENT), directly and through PrintWindow.
    Picture printed, throughPrintWindow;
    ASSERT_TRUE(printed.Ready() && throughPrintWindow.Ready());
    // The message carries the target context in wParam and the parts to print in lParam, so this
    // works while the window is hidden.
    Send(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.Dc()), PRF_CLIENT);
    EXPECT_TRUE(PrintWindow(window, throughPrintWindow.Dc(), PW_CLIENTONLY));
    for (const Picture* picture : {&printed, &throughPrintWindow}) {
        // A few fixed points come before the full comparison: two pictures that both stayed black
        // would be equal to each other, but fail here.
        EXPECT_EQ(picture->Pixel(0, 0), 0xFFFFFFu);   // the white fill in a corner
        EXPECT_EQ(picture->Pixel(39, 19), 0xFFFFFFu);
        EXPECT_EQ(picture->Pixel(20, 10), 0xFFFFFFu); // inside the ellipse
        EXPECT_EQ(picture->Pixel(20, 0), 0u);         // its outline at the top
        EXPECT_EQ(picture->Pixel(0, 10), 0u);         // and at the left
        EXPECT_EQ(picture->Pixels(), drawn.Pixels());
    }

    // WM_PAINT paints and validates the window (shown: a hidden one has nothing to
    // paint); erasing is left to the painting.
    ShowWindow(container.parent, SW_SHOWNA);
    UpdateWindow(container.parent);
    // Marks the whole client area as due for painting, which the next line confirms, so the empty
    // update region after UpdateWindow has a cause.
    InvalidateRect(window, nullptr, TRUE);
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
    // Sends WM_PAINT at once instead of waiting for a message loop, which this test does not run.
    // A handler that did not validate the window would leave the update region in place and be
    // asked to paint again and again.
    UpdateWindow(window);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    Picture painted;
    HDC screen = GetDC(window);
    ASSERT_NE(screen, nullptr);
    // Copies what the window shows on the screen, so WM_PAINT is checked by its actual pixels as
    // well.
    EXPECT_TRUE(BitBlt(painted.Dc(), 0, 0, Picture::kWidth, Picture::kHeight, screen, 0, 0, SRCCOPY));
    ReleaseDC(window, screen);
    EXPECT_EQ(painted.Pixels(), drawn.Pixels());
    // A non-zero answer tells the system that the background needs no further erasing.
    EXPECT_EQ(Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(printed.Dc()), 0), 1);
}

TEST_F(InPlaceActivation, EngineNotificationsSentToTheWindowReachNothing) {
    Container container;
    Control control(m_module.CreateControl());
    HWND window = nullptr;
    ASSERT_NO_FATAL_FAILURE(Activate(control, container, OLEIVERB_INPLACEACTIVATE, &window));

    // A forged script error and unknown property: had the window handed them
    // to the control, it would record them (and take the record over).
    auto* record = new ScriptErrorRecord{CString(u"forged script"), 5, 2, 3};
    // The record's address travels in lParam, the form in which the control would take the message
    // for one of its engine's.
    EXPECT_EQ(Send(window, WM_SCRIPT_ERROR, 0, reinterpret_cast<LPARAM>(record)), 0);
    const CString name(u"forged");
    EXPECT_EQ(Send(window, WM_UNKNOWN_PROPERTY, 0, reinterpret_cast<LPARAM>(name.GetString())), 0);
    EXPECT_EQ(record->Code, 5); // still the test's
    // The window did not take the record over, so the test still owns it and frees it.
    delete record;

    // Start values that differ from the expected zeros and empty text, so GetErrorInfo must really
    // have written its answers.
    LONG code = -1, start = -1, length = -1;
    Bstr script(u"(unset)");
    ASSERT_EQ(control.client.Call(u"GetErrorInfo", {LongRefArg(&code), LongRefArg(&start), LongRefArg(&length),
                                                    TextRefArg(script)}),
              S_OK);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(script.Utf8(), "");
    EXPECT_TRUE(WindowExists(window));
}

// Unloading the module unregisters its window class, so that the next load
// registers its own window procedure.
TEST(InPlaceModule, TheWindowClassGoesWithTheModule) {
    // This test does without the ComClient fixture and loads the module itself, so it also has to
    // set up COM, and it ends that after the loop.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    const LPCWSTR className = reinterpret_cast<LPCWSTR>(CKELEngineCtrlWindow::kClassName);
    // A class left over from the first load would still point to the window procedure of an
    // unloaded module, so the second round has to start without one and register its own.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        HMODULE handle = nullptr;
        {
            // The inner block fixes the order of the end: the picture, the control and the
            // container are destroyed before the module, so the control's code is still loaded
            // when its last references go.
            Module module;
            ASSERT_TRUE(module.Loaded());
            handle = module.Handle();
            WNDCLASSEXW info{};
            info.cbSize = sizeof info;
            EXPECT_FALSE(GetClassInfoExW(handle, className, &info)); // registered on first use
            Container container;
            Control control(module.CreateControl());
            HWND window = nullptr;
            ASSERT_NO_FATAL_FAILURE(Activate(control, container, OLEIVERB_INPLACEACTIVATE, &window));
            EXPECT_TRUE(GetClassInfoExW(handle, className, &info));
            Picture printed;
            Send(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.Dc()), PRF_CLIENT);
            // The white corner shows that messages reach a working window procedure in this load,
            // not merely that a class of the right name exists.
            EXPECT_EQ(printed.Pixel(0, 0), 0xFFFFFFu);
            EXPECT_EQ(control.object->Close(OLECLOSE_NOSAVE), S_OK);
            control.Release();
        }
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        // The handle now serves only as the key under which the class was registered; the module
        // behind it has been let go.
        EXPECT_FALSE(GetClassInfoExW(handle, className, &info));
    }
    CoUninitialize();
}

} // namespace
