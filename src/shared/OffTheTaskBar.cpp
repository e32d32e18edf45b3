/*
 * Adds _NET_WM_STATE_SKIP_TASKBAR to a dialog's X11 window each time the dialog is about to show.
 * An event filter parented to the dialog hears the show, reaches the xcb connection through Qt's
 * native interface, and writes the state straight to the server. It does this only on the xcb
 * platform with a window handle present.
 */
#include "shared/OffTheTaskBar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <xcb/xcb.h>

namespace {
// xcb hands out its replies from malloc.
struct FreeReply {
    // Frees each xcb reply, which the reply pointer owns.
    void operator()(void* reply) const { std::free(reply); } // NOLINT(*-no-malloc)
};
template <class Reply> using XcbReply = std::unique_ptr<Reply, FreeReply>;
constexpr xcb_atom_t NoAtom = XCB_ATOM_NONE;

// The atom is created if the server lacks it; a failed request gives XCB_ATOM_NONE, on which
// SkipTaskBar gives up.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : NoAtom;
}

void SkipTaskBar(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == NoAtom || skip == NoAtom)
        return;
    // Reads up to 1024 atoms of the current state list, since the length is counted in 32-bit
    // units.
    const XcbReply<xcb_get_property_reply_t> current(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    if (current && current->type == XCB_ATOM_ATOM && current->format == 32) {
        const std::span atoms(static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get())),
                              current->value_len);
        // A state already present is not appended twice on a later show.
        if (std::ranges::find(atoms, skip) != atoms.end())
            return;
    }
    // Appending keeps any states already set, and the flush sends the request before Qt maps the
    // window.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1,
                        &skip);
    xcb_flush(connection);
}
} // namespace

// The filter's parent is the dialog, so it is destroyed with the dialog.
void OffTheTaskBar::Keep(QWidget* dialog) {
    dialog->installEventFilter(new OffTheTaskBar(dialog));
}

OffTheTaskBar::OffTheTaskBar(QWidget* dialog) : QObject(dialog) {}

// The show event comes before Qt maps the window, and an unmapped window's states are the
// program's to set.
bool OffTheTaskBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show)
        return false;
    // The offscreen platform answers for X11 too, and its windows are none of the server's.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow* handle = static_cast<QWidget*>(watched)->windowHandle();
    if (x11 && x11->connection() && handle)
        SkipTaskBar(x11->connection(), static_cast<xcb_window_t>(handle->winId()));
    // Returning false lets the show go on as usual.
    return false;
}
