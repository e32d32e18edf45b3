#include "shared/WaylandWindowSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
bool IsFixedSize(const QWidget* window) {
    return window->minimumSize() == window->maximumSize();
}
} // namespace

bool PlatformIsWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WaylandWindowSize::Keep(QWidget* window) {
    if (PlatformIsWayland())
        window->installEventFilter(new WaylandWindowSize(window));
}

WaylandWindowSize::WaylandWindowSize(QWidget* window) : QObject(window), window_(window) {}

bool WaylandWindowSize::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return false;
    // What the window does in answer waits until Qt has finished delivering the compositor's
    // change.
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // A message box sets its fixed size again whenever it lays itself out, which would
        // shrink it while the compositor holds it maximised: that waits until it is let go.
        if (held_)
            return true;
        [[fallthrough]];
    case QEvent::Show:
        // After the window's own handling, which may set its fixed size again.
        QTimer::singleShot(0, this, &WaylandWindowSize::LetTheCompositorSizeIt);
        break;
    case QEvent::WindowStateChange:
        if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            held_ = true;
            QTimer::singleShot(0, this, &WaylandWindowSize::BackToNormal);
        }
        break;
    case QEvent::Resize:
        // Back in the normal state the compositor hands back the window's own size; any other
        // size then is a resize from the compositor or the title bar's edges.
        if (held_)
            held_ = window_->size() != window_->minimumSize();
        else
            QTimer::singleShot(0, this, &WaylandWindowSize::BackToOwnSize);
        break;
    default:
        break;
    }
    return false;
}

// The window itself stays fixed: only the limit that Qt would hold against the compositor's
// size is lifted.
void WaylandWindowSize::LetTheCompositorSizeIt() const {
    QWindow* handle = window_->windowHandle();
    if (handle && IsFixedSize(window_))
        handle->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void WaylandWindowSize::BackToNormal() const {
    if (window_->isVisible() &&
        (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        window_->showNormal();
}

void WaylandWindowSize::BackToOwnSize() const {
    if (!held_ && window_->isVisible() && IsFixedSize(window_) &&
        window_->size() != window_->minimumSize())
        window_->resize(window_->minimumSize());
}
