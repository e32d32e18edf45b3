#pragma once

#include <QObject>

class QWidget;

// Keeps a dialog of the main window (a warning box, a run's progress window, the save
// dialog) off the task bar, as a dialog owned by a window is on the desktops that have one.
// Qt marks it transient for the main window (WM_TRANSIENT_FOR), which most X11 window
// managers take as enough; fluxbox and icewm list a transient window on their task bars all
// the same, unless it also carries _NET_WM_STATE_SKIP_TASKBAR, which Qt has no call for. So
// on X11 the dialog is given that state before it is mapped, each time it shows; Qt keeps
// what it finds there when it adds its own states. Elsewhere this does nothing.
class OffTheTaskBar : public QObject {
  public:
    // Lives as long as `dialog`, whose show events it watches.
    static void Keep(QWidget* dialog);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit OffTheTaskBar(QWidget* dialog);
};
