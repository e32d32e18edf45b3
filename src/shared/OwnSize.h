#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <optional>

class QTimer;
class QWidget;
class QWindow;

// Keeps a window of fixed size (the main window, the warning boxes, a run's progress window)
// at its own size and in the normal state, whatever the desktop does with it. The program has
// no use for a larger window: its layout would only sit in a corner.
//
// The window shows with equal minimum and maximum sizes, which tiling compositors and window
// managers (sway, i3) take as the sign to float it at that size. Yet some of them maximise or
// fill the screen with it regardless: weston and Qt's own Wayland title bar, fluxbox and
// icewm through their keys and buttons, any X11 window manager asked through _NET_WM_STATE.
// Whatever state the platform then reports, the window draws one frame in it and asks to be
// back in the normal state, once for each state, so a compositor that insists is not drawn
// into a loop; once the platform reports the normal state it takes its own size again. A
// resize in the normal state is undone the same way.
//
// Under Wayland the protocol wants a maximised window at exactly the size given, and weston
// disconnects a program that commits another one: the program ends, the run cut off and the
// settings lost. Qt 6.4 bounds the compositor's size by the window's maximum before the
// program hears of the new state, and weston ignores a request to leave a state that the
// window has not yet been drawn in. So there, once the window is mapped and the compositor
// has chosen how to hold it, its maximum is lifted: a maximise shows for an instant at the
// compositor's size and is then given back.
//
// An X11 window manager puts the window back where it was when it leaves a state, but in
// steps, and a request from the window between them can leave it where the state put it, in
// the screen's corner. So once its moves and resizes have settled, a window back from a state
// also goes back to the place it had settled at before.
class OwnSize : public QObject {
  public:
    // Lives as long as `window`, a top-level widget; does nothing for a resizable one.
    static void Keep(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit OwnSize(QWidget* window);
    bool Fixed() const;
    void Watch();
    void Reported(Qt::WindowStates states);
    void AskForNormal();
    void LetTheCompositorSizeIt();
    void BackToOwnSize() const;
    void Settled();

    QWidget* window_;
    // The window's QWindow, to which the platform reports every state the compositor or the
    // window manager gives it; the widget hears only of a change from what it asked for.
    QPointer<QWindow> handle_;
    // The maximum is lifted (Wayland only); the minimum stays the window's own size.
    bool lifted_ = false;
    // The platform reports the window maximised or fullscreen.
    bool held_ = false;
    // The states already asked to leave in this hold, and whether the window is yet to ask.
    Qt::WindowStates asked_;
    bool askDue_ = false;
    // X11 only: where the window last settled in the normal state at its own size, and
    // whether it is yet to go back there after a state.
    QTimer* settle_ = nullptr;
    std::optional<QPoint> place_;
    bool returning_ = false;
};
