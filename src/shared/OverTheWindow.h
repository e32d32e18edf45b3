#pragma once

#include <QObject>

class QWidget;

// Puts a window of the program over the middle of the main window and wholly on the screen,
// where the warning boxes also go, each time it shows. Left to Qt and the window manager, a
// window that first shows in the middle of a run, when the program has not answered the
// desktop for a second, could land in the screen's corner with its title bar off the screen,
// and a large one could hang over the screen's edge.
class OverTheWindow : public QObject {
  public:
    // Lives as long as `shown`, whose show events it watches.
    static void Keep(QWidget* shown, QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    OverTheWindow(QWidget* shown, QWidget* window);

    QWidget* window_;
};
