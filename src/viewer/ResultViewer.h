#pragma once

#include "shared/InterfaceLanguage.h"

#include <QString>
#include <QWidget>

class PlatformServices;
class QAction;
class QLabel;
class QToolBar;
class ResultView;

// The program's own window for reading a result file: every line decoded from
// Windows-1251, whatever the desktop's editors make of that code page, and at once however
// large the file. It is not modal and there is only one: the main window owns it, opening it
// again brings it to the front with the file read anew, and it closes with Escape and with
// the main window. The desktop's own editor and file manager are one click away. Its texts
// follow the interface language of its owner, which it is given when it is made.
class ResultViewer : public QWidget {
    Q_OBJECT

  public:
    ResultViewer(PlatformServices& services, const InterfaceLanguage& language, QWidget* owner);

    // Shows `path` from its first line, in front, with the focus in the lines.
    void Open(const QString& path);
    // While it is shown: reads the file anew from its first line.
    void Reload();
    const QString& Path() const { return path_; }
    ResultView* View() const { return view_; }

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ApplyTexts();
    void ShowLineCount();

    PlatformServices& services_;
    const InterfaceLanguage& language_;
    QString path_;
    ResultView* view_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QAction* openInEditor_ = nullptr;
    QAction* showInFolder_ = nullptr;
    QLabel* lineCount_ = nullptr;
};
