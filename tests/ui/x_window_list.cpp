/*
 * Walks the window tree from the root of the default screen with a stack of its own and keeps the
 * viewable windows that carry the wanted process number. Children are pushed before their parent
 * is judged, so a window that doesn't match still leads to those inside it. XSync makes late
 * errors arrive while IgnoreError is still in place.
 */
#include "x_window_list.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tarvo::test {
namespace {

// Xlib's default handler ends the program; with this one the failed call merely reports failure to
// its caller.
int IgnoreError(Display *, XErrorEvent *) {
    return 0;
}

// A window property, its first cardinal or its text; false when the window lacks it (or is gone).
bool Property(Display *d, Window w, Atom name, Atom type, std::string *text,
              unsigned long *number) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, w, name, 0, 1 << 16, False, type, &actual, &format, &count, &after,
                           &data) != Success ||
        !data)
        return false;
    bool ok = actual == type && count > 0 && format == (number ? 32 : 8);
    // For format 32 Xlib returns an array of C longs, eight bytes each on 64-bit Linux, so the
    // value is read as a long and not as 32 bits.
    if (ok && number)
        *number = *reinterpret_cast<unsigned long *>(data);
    if (ok && text)
        text->assign(reinterpret_cast<char *>(data), count);
    XFree(data);
    return ok;
}

} // namespace

std::vector<ShownWindow> ShownWindowsOf(int64_t pid) {
    std::vector<ShownWindow> found;
    Display *d = XOpenDisplay(nullptr);
    if (!d)
        return found;
    // The handler is the process's: the one before is put back when the walk is done.
    const XErrorHandler before = XSetErrorHandler(IgnoreError);
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    const Atom nameAtom = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    std::vector<Window> todo{DefaultRootWindow(d)};
    while (!todo.empty()) {
        const Window w = todo.back();
        todo.pop_back();
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(d, w, &root, &parent, &children, &n)) {
            todo.insert(todo.end(), children, children + n);
            if (children)
                XFree(children);
        }
        unsigned long owner = 0;
        if (!Property(d, w, pidAtom, XA_CARDINAL, nullptr, &owner) ||
            static_cast<int64_t>(owner) != pid)
            continue;
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
            continue;
        ShownWindow shown{w, {}};
        if (!Property(d, w, nameAtom, utf8, &shown.title, nullptr))
            Property(d, w, XA_WM_NAME, XA_STRING, &shown.title, nullptr);
        found.push_back(shown);
    }
    XSync(d, False);
    XSetErrorHandler(before);
    XCloseDisplay(d);
    return found;
}

} // namespace tarvo::test
