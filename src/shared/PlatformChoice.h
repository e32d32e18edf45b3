#pragma once

// Which of Qt's platforms the program asks for, before QApplication exists. Where an X display
// and a Wayland session are both there and the user named no platform, X11 comes first
// (XWayland under a Wayland desktop), with Wayland as the fallback; see "Wayland" in
// README.md. The choice is the program's own: once Qt has made it, it leaves the environment,
// so a viewer started from here chooses for itself.
class PlatformChoice {
  public:
    PlatformChoice();
    void Forget() const;

  private:
    bool made_ = false;
};
