// Kept out of the unity batches and the shared header: Xlib's macros (None, Bool, Status, ...)
// clash with the layer's own names.
#include "ui/ScreenWindows.h"

#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace {

// The most of a window property read, in 32-bit units.
constexpr long kLongestPropertyWords = 4096;

// Lets DisplayPtr close the connection on each return path.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Memory handed out by Xlib must go back through XFree, not delete or free.
struct XFreeDeleter {
    void operator()(void* data) const
    {
        if (data != nullptr)
            XFree(data);
    }
};
template <typename T>
using XPtr = std::unique_ptr<T, XFreeDeleter>;

// A window may vanish between the listing and the question: such errors are answers, not the
// end of the program (Xlib's default handler exits).
int IgnoreScreenWindowError(Display*, XErrorEvent*)
{
    return 0;
}

// Swallows X errors for the length of a scope. The handler is process-wide, not per display, so
// the earlier one is put back at the end. Declare it after the DisplayPtr: it is then destroyed
// first, while the connection it syncs is still open.
class ScopedXErrorIgnore {
public:
    explicit ScopedXErrorIgnore(Display* display)
        : display_(display), previous_(XSetErrorHandler(IgnoreScreenWindowError))
    {
    }
    ~ScopedXErrorIgnore()
    {
        // Requests are buffered and their errors arrive late. The sync brings in those still due
        // while the ignoring handler is installed; without it they would reach the restored one.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    // A copy would restore the handler a second time.
    ScopedXErrorIgnore(const ScopedXErrorIgnore&) = delete;
    ScopedXErrorIgnore& operator=(const ScopedXErrorIgnore&) = delete;

private:
    Display* display_;
    XErrorHandler previous_;
};

Atom ExistingAtom(Display* display, const char* name)
{
    // True means the atom is only looked up, not created. None says that no client has used the
    // name so far, so no window can carry it.
    return XInternAtom(display, name, True);
}

// The property's items (8- or 32-bit as the format says); null when absent or of another type.
XPtr<unsigned char> ReadScreenWindowProperty(Display* display, Window window, Atom property, Atom type,
                                             unsigned long& count)
{
    count = 0;
    if (property == None)
        return nullptr;
    Atom actual = None;
    int format = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The server fills in the actual type even when it differs from the one asked for, and the
    // call still succeeds; the type is therefore compared below. Xlib returns 32-bit items as an
    // array of long, which is why callers cast to long or Atom, also where long has 64 bits.
    if (XGetWindowProperty(display, window, property, 0, kLongestPropertyWords, False, type, &actual, &format, &count,
                           &after, &data) != Success)
        return nullptr;
    // Taken over before the checks, because Xlib may allocate a buffer even for an empty or
    // mismatched answer.
    XPtr<unsigned char> owned(data);
    if (actual != type || count == 0)
        return nullptr;
    return owned;
}

// Tries the UTF-8 _NET_WM_NAME first and then the older WM_NAME, decoded by its encoding. An empty
// result means no title could be read.
std::wstring ScreenWindowTitle(Display* display, Window window)
{
    const Atom utf8 = ExistingAtom(display, "UTF8_STRING");
    unsigned long count = 0;
    if (utf8 != None) {
        if (auto name = ReadScreenWindowProperty(display, window, ExistingAtom(display, "_NET_WM_NAME"), utf8, count))
            return QString::fromUtf8(reinterpret_cast<const char*>(name.get()), static_cast<qsizetype>(count))
                .toStdWString();
    }
    XTextProperty text{};
    if (XGetWMName(display, window, &text) == 0 || text.value == nullptr)
        return {};
    XPtr<unsigned char> owned(text.value);
    const char* bytes = reinterpret_cast<const char*>(text.value);
    if (text.encoding == XA_STRING)
        return QString::fromLatin1(bytes, static_cast<qsizetype>(text.nitems)).toStdWString();
    if (text.encoding == utf8)
        return QString::fromUtf8(bytes, static_cast<qsizetype>(text.nitems)).toStdWString();
    char** list = nullptr;
    int items = 0;
    // Negative results are errors. Zero is success and a positive one counts characters that could
    // not be converted, so such a title is still used.
    if (Xutf8TextPropertyToTextList(display, &text, &list, &items) < Success || list == nullptr)
        return {};
    std::wstring title = items > 0 ? QString::fromUtf8(list[0]).toStdWString() : std::wstring();
    // The list has its own release function; XFree alone would not do.
    XFreeStringList(list);
    return title;
}

// A window manager sets WM_STATE on the client windows it manages, so its presence tells a client
// from a frame. The state is written only on success; a caller can preset a default.
bool HasWmState(Display* display, Window window, long* state)
{
    const Atom wmState = ExistingAtom(display, "WM_STATE");
    unsigned long count = 0;
    auto data = ReadScreenWindowProperty(display, window, wmState, wmState, count);
    if (!data)
        return false;
    if (state != nullptr)
        *state = reinterpret_cast<const long*>(data.get())[0];
    return true;
}

// The client a window manager's frame holds; the window itself without a manager.
Window ClientOfTopLevel(Display* display, Window window, int depth)
{
    // None also covers a window that is itself the client, so callers must go on with the window
    // they passed in. A starting depth of 2 searches children and grandchildren.
    if (HasWmState(display, window, nullptr) || depth == 0)
        return None;
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return None;
    XPtr<Window> owned(children);
    // XQueryTree lists children bottom to top, so counting down looks at the topmost first.
    for (unsigned int i = count; i-- > 0;) {
        if (HasWmState(display, children[i], nullptr))
            return children[i];
        if (const Window inner = ClientOfTopLevel(display, children[i], depth - 1); inner != None)
            return inner;
    }
    return None;
}

// _NET_WM_STATE is a list of atoms, and several states can hold at once.
bool NetWmStateHolds(Display* display, Window window, const char* name)
{
    const Atom wanted = ExistingAtom(display, name);
    unsigned long count = 0;
    auto data = ReadScreenWindowProperty(display, window, ExistingAtom(display, "_NET_WM_STATE"), XA_ATOM, count);
    if (!data || wanted == None)
        return false;
    const Atom* atoms = reinterpret_cast<const Atom*>(data.get());
    for (unsigned long i = 0; i < count; ++i)
        if (atoms[i] == wanted)
            return true;
    return false;
}

// Fills the entry for one top-level window, using the client inside a frame where there is one.
// False means no title, and the entry is then to be dropped.
bool ScreenWindowFrom(Display* display, Window top, ScreenWindow& out)
{
    Window client = ClientOfTopLevel(display, top, 2);
    if (client == None)
        client = top;
    out.title = ScreenWindowTitle(display, client);
    if (out.title.empty())
        return false;
    out.id = client;
    XWindowAttributes attributes{};
    // Stands when the window has no WM_STATE, so only its map state and the hidden hint can mark
    // it as minimised.
    long state = NormalState;
    const bool iconic = HasWmState(display, client, &state) && state == IconicState;
    const bool unmapped = XGetWindowAttributes(display, client, &attributes) != 0 && attributes.map_state == IsUnmapped;
    out.minimised = iconic || unmapped || NetWmStateHolds(display, client, "_NET_WM_STATE_HIDDEN");
    // Both directions must be set; a window stretched only in height doesn't count as maximised.
    out.maximised = NetWmStateHolds(display, client, "_NET_WM_STATE_MAXIMIZED_VERT") &&
                    NetWmStateHolds(display, client, "_NET_WM_STATE_MAXIMIZED_HORZ");
    return true;
}

// The manager lists the hints it supports in _NET_SUPPORTED on the root window. Without this check
// a request could be sent that nobody answers.
bool ManagerActivates(Display* display)
{
    const Atom active = ExistingAtom(display, "_NET_ACTIVE_WINDOW");
    unsigned long count = 0;
    auto data = ReadScreenWindowProperty(display, DefaultRootWindow(display), ExistingAtom(display, "_NET_SUPPORTED"),
                                         XA_ATOM, count);
    if (!data || active == None)
        return false;
    const Atom* atoms = reinterpret_cast<const Atom*>(data.get());
    for (unsigned long i = 0; i < count; ++i)
        if (atoms[i] == active)
            return true;
    return false;
}

void AskManagerToActivate(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    // As a pager asks: the user chose the window, so focus-stealing prevention must not hold it back.
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    // The message goes to the root window with the substructure masks, which is where a window
    // manager listens for such requests; the window concerned is named inside the event.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

} // namespace

std::vector<ScreenWindow> ListScreenWindows()
{
    std::vector<ScreenWindow> windows;
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display)
        return windows;
    // Other programs may close their windows at any point during the walk. Their failed requests
    // then only yield empty answers.
    ScopedXErrorIgnore ignore(display.get());
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children, &count) == 0)
        return windows;
    XPtr<Window> owned(children);
    for (unsigned int i = 0; i < count; ++i) {
        ScreenWindow window;
        if (ScreenWindowFrom(display.get(), children[i], window))
            windows.push_back(std::move(window));
    }
    return windows;
}

bool ActivateScreenWindow(unsigned long id)
{
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display || id == 0)
        return false;
    ScopedXErrorIgnore ignore(display.get());
    const Window window = static_cast<Window>(id);
    XWindowAttributes attributes{};
    // An early round trip that proves the id still names a window before anything is changed.
    if (XGetWindowAttributes(display.get(), window, &attributes) == 0)
        return false;
    // A manager takes the map request of an iconic window as the wish to restore it.
    if (attributes.map_state != IsViewable)
        XMapRaised(display.get(), window);
    if (ManagerActivates(display.get())) {
        AskManagerToActivate(display.get(), window);
    } else {
        XRaiseWindow(display.get(), window);
        // Focusing a window that is not yet viewable is an X error; the ignoring handler absorbs
        // it.
        XSetInputFocus(display.get(), window, RevertToParent, CurrentTime);
    }
    // Has the server process the requests before the window is asked for again. The result says
    // that the window still exists, not that it got the focus.
    XSync(display.get(), False);
    return XGetWindowAttributes(display.get(), window, &attributes) != 0;
}

namespace {

// The strut of one window as left, right, top, bottom and the partial form's eight spans;
// false when it reserves nothing.
bool ReadScreenWindowStrut(Display* display, Window window, long (&strut)[12], bool& partial)
{
    unsigned long count = 0;
    XPtr<unsigned char> data =
        ReadScreenWindowProperty(display, window, ExistingAtom(display, "_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, count);
    // The partial form counts only with all twelve values; a shorter one falls back to the plain
    // property.
    partial = data != nullptr && count >= 12;
    if (!partial)
        data = ReadScreenWindowProperty(display, window, ExistingAtom(display, "_NET_WM_STRUT"), XA_CARDINAL, count);
    if (data == nullptr || count < 4)
        return false;
    const auto* values = reinterpret_cast<const long*>(data.get());
    bool any = false;
    for (unsigned long i = 0; i < 12; ++i) {
        // The plain form has just four values, so the spans are filled with zeros.
        strut[i] = i < count ? values[i] : 0;
        // Only the four widths decide. Spans without a width reserve nothing.
        any = any || (i < 4 && strut[i] > 0);
    }
    return any;
}

// Turns a strut into a rectangle at its edge. On a 1920x1080 screen, a bottom strut of 40 with the
// span 0 to 1919 gives left 0, top 1040, right 1920, bottom 1080 and edge 3.
ScreenTaskbar TaskbarFromStrut(const long (&strut)[12], bool partial, long width, long height)
{
    int widest = 0;
    for (int i = 1; i < 4; ++i)
        if (strut[i] > strut[widest])
            widest = i;
    // Spans of the partial form: left y, right y, top x, bottom x (start and end, inclusive).
    const long start = partial ? strut[4 + widest * 2] : 0;
    // The inclusive end becomes exclusive. Without spans the bar runs the full length of its edge:
    // the height for left and right, the width for top and bottom.
    const long end = partial ? strut[5 + widest * 2] + 1 : (widest < 2 ? height : width);
    ScreenTaskbar bar;
    switch (widest) {
    case 0:
        bar = ScreenTaskbar{0, start, strut[0], end, 0};
        break;
    case 1:
        bar = ScreenTaskbar{width - strut[1], start, width, end, 2};
        break;
    case 2:
        bar = ScreenTaskbar{start, 0, end, strut[2], 1};
        break;
    default:
        bar = ScreenTaskbar{start, height - strut[3], end, height, 3};
        break;
    }
    return bar;
}

} // namespace

bool FindScreenTaskbar(ScreenTaskbar& out)
{
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display)
        return false;
    ScopedXErrorIgnore ignore(display.get());
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children, &count) == 0)
        return false;
    XPtr<Window> owned(children);
    // Struts are measured from the edges of the whole X screen, so its size is needed and not that
    // of a single monitor.
    const long width = DisplayWidth(display.get(), DefaultScreen(display.get()));
    const long height = DisplayHeight(display.get(), DefaultScreen(display.get()));
    for (unsigned int i = 0; i < count; ++i) {
        // The strut may sit on the top-level window or on the client in its frame. The second
        // entry is None when no inner client is found and is then passed over.
        for (Window window : {children[i], ClientOfTopLevel(display.get(), children[i], 2)}) {
            long strut[12] = {};
            bool partial = false;
            if (window != None && ReadScreenWindowStrut(display.get(), window, strut, partial)) {
                out = TaskbarFromStrut(strut, partial, width, height);
                return true;
            }
        }
    }
    return false;
}
