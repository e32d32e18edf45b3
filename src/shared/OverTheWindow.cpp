#include "shared/OverTheWindow.h"

#include "shared/WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

void OverTheWindow::Keep(QWidget* shown, QWidget* window) {
    shown->installEventFilter(new OverTheWindow(shown, window));
}

OverTheWindow::OverTheWindow(QWidget* shown, QWidget* window) : QObject(shown), window_(window) {}

bool OverTheWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show)
        return false;
    auto* shown = static_cast<QWidget*>(watched);
    // The new window's frame is not known before it shows: the main window's frame stands
    // in, as the window manager frames both alike.
    const QRect frame = window_->frameGeometry();
    const QRect inside = window_->geometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(),
                           frame.right() - inside.right(), frame.bottom() - inside.bottom());
    const QSize size = shown->size().expandedTo(shown->sizeHint()).grownBy(margins);
    shown->move(CentreOver(frame, size, window_->screen()->availableGeometry()));
    return false;
}
