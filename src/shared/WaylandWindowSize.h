#pragma once

#include <QObject>

class QWidget;

// Whether Qt runs on its Wayland platform, where only the compositor places windows.
bool PlatformIsWayland();

// Keeps a top-level window out of the maximised and fullscreen states under Wayland, where
// neither the window's size limits nor its title-bar buttons are the program's to decide.
//
// Qt draws its own title bar there, with a maximise button on every window, and a compositor
// may maximise or fill the screen with any window from its own keys (weston: Super+Shift+M
// and Super+Shift+F). Once the compositor has said so, the protocol wants a maximised window
// of exactly the size given: one that keeps a fixed size is disconnected, and the program
// ends with the list and the settings lost. So under Wayland a fixed-size window lets the
// compositor size it, and asks at once to be back in the normal state at its own size. On
// any other platform this does nothing: there the window manager honours the fixed size.
class WaylandWindowSize : public QObject {
  public:
    static void Keep(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit WaylandWindowSize(QWidget* window);
    void LetTheCompositorSizeIt() const;
    void BackToNormal() const;
    void BackToOwnSize() const;

    QWidget* window_;
    // Maximised or fullscreen by the compositor, until it gives the window its own size back.
    // Meanwhile the window must keep the size it was given.
    bool held_ = false;
};
