#include "shared/OwnSize.h"

#include "shared/PlatformIsWayland.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {
constexpr Qt::WindowStates Filling = Qt::WindowMaximized | Qt::WindowFullScreen;
constexpr QSize Unbounded(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
// Longer than a window manager takes between the steps of putting a window back.
constexpr int SettleMilliseconds = 200;
} // namespace

void OwnSize::Keep(QWidget* window) {
    window->installEventFilter(new OwnSize(window));
}

OwnSize::OwnSize(QWidget* window) : QObject(window), window_(window) {
    // Wayland gives a program no say in where its windows are.
    if (PlatformIsWayland())
        return;
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(SettleMilliseconds);
    connect(settle_, &QTimer::timeout, this, &OwnSize::Settled);
}

bool OwnSize::Fixed() const {
    return lifted_ || window_->minimumSize() == window_->maximumSize();
}

void OwnSize::Watch() {
    QWindow* handle = window_->windowHandle();
    if (handle && handle != handle_) {
        handle_ = handle;
        handle->installEventFilter(this);
    }
}

bool OwnSize::eventFilter(QObject* watched, QEvent* event) {
    if (watched == handle_) {
        // The QWindow hears first, before the widget takes the new state.
        if (event->type() == QEvent::WindowStateChange && event->spontaneous())
            Reported(handle_->windowStates());
        // Once the first frame, drawn in answer to this, has mapped the window. Only Qt's
        // Wayland platform bounds the size that the desktop gives a window by the window's
        // limits; an X11 window manager sizes the window as it likes and Qt takes that size.
        else if (event->type() == QEvent::Expose && handle_->isExposed() && !lifted_ &&
                 PlatformIsWayland())
            QTimer::singleShot(0, this, &OwnSize::LetTheCompositorSizeIt);
        return false;
    }
    if (watched != window_)
        return false;
    if (settle_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                    event->type() == QEvent::Show))
        settle_->start();
    switch (event->type()) {
    case QEvent::Show:
        Watch();
        break;
    case QEvent::Paint:
        // After this frame, drawn in the state the platform reported: weston lets a window
        // leave a state only once it has been drawn in it.
        if (askDue_) {
            askDue_ = false;
            QTimer::singleShot(0, this, &OwnSize::AskForNormal);
        }
        break;
    case QEvent::Resize:
        // After Qt has finished delivering the size.
        if (!held_)
            QTimer::singleShot(0, this, &OwnSize::BackToOwnSize);
        break;
    case QEvent::LayoutRequest:
        // A message box sets its fixed size again whenever it lays itself out, which may
        // come after the map.
        if (lifted_)
            QTimer::singleShot(0, this, &OwnSize::LetTheCompositorSizeIt);
        break;
    default:
        break;
    }
    return false;
}

void OwnSize::Reported(Qt::WindowStates states) {
    if (states & Filling) {
        held_ = held_ || Fixed();
        if (held_ && (states & Filling & ~asked_)) {
            askDue_ = true;
            window_->update();
        }
        return;
    }
    if (!held_)
        return;
    held_ = false;
    askDue_ = false;
    asked_ = {};
    returning_ = true;
    if (settle_)
        settle_->start();
    QTimer::singleShot(0, this, &OwnSize::BackToOwnSize);
}

// Asking anew only for a state not asked about in this hold keeps a compositor that insists
// from answering every request with another configure.
void OwnSize::AskForNormal() {
    const Qt::WindowStates filling =
        handle_ ? handle_->windowStates() & Filling : Qt::WindowStates();
    if (!held_ || !(filling & ~asked_))
        return;
    asked_ |= filling;
    window_->showNormal();
}

void OwnSize::LetTheCompositorSizeIt() {
    if (!window_->isVisible() || window_->maximumSize() == Unbounded || !Fixed())
        return;
    lifted_ = true;
    window_->setMaximumSize(Unbounded);
}

void OwnSize::BackToOwnSize() const {
    const QSize own = window_->minimumSize();
    if (!held_ && Fixed() && window_->isVisible() && window_->size() != own)
        window_->resize(own);
}

void OwnSize::Settled() {
    if (held_ || !Fixed() || !window_->isVisible() || window_->size() != window_->minimumSize())
        return;
    const bool returning = std::exchange(returning_, false);
    if (returning && place_ && window_->pos() != *place_)
        window_->move(*place_);
    else // moved in the normal state by the user or the window manager: its place from now on
        place_ = window_->pos();
}
