#pragma once

#include "shared/InterfaceLanguage.h"
#include "viewer/ResultView.h"
#include "viewer/WatchedLines.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <variant>

class FindBar;
class GoToLineBar;
class PlatformServices;
class QAction;
class QLabel;
class QToolBar;

// The program's own window for reading a result file: every line decoded from
// Windows-1251, whatever the desktop's editors make of that code page, and at once however
// large the file. It is not modal and there is only one: the main window owns it, opening it
// again brings it to the front with the file read anew, and it closes with Escape and with
// the main window. A text is found with Ctrl+F and a line reached with Ctrl+G, in bars at its
// bottom; the desktop's own editor and file manager are a key away. Its texts follow the
// interface language of its owner, which it is given when it is made.
//
// A run's progress window keeps input from the main window only: the viewer can be read,
// searched and copied while the run writes its file, and follows the file as it grows. After
// a run that did not finish, its status line says the file is incomplete until the next run.
class ResultViewer : public QWidget {
    Q_OBJECT

  public:
    // `sizes` cut up the file for the reader and its slices; tests give small ones.
    ResultViewer(PlatformServices& services, const InterfaceLanguage& language, QWidget* owner,
                 const WatchedLines::Sizes& sizes = {});

    // Shows `path` from its first line, in front, with the focus in the lines.
    void Open(const QString& path);
    const QString& Path() const { return path_; }
    ResultView* View() const { return view_; }
    WatchedLines& Lines() const { return *lines_; }
    // Whether it is open on `path`.
    bool Shows(const QString& path) const { return isVisible() && path == path_; }

    // A run has just emptied `path` to write it anew. Open on it, the viewer keeps its place
    // and follows the file as the run writes it.
    void RunStarted(const QString& path);
    enum class RunEnd { Finished, Stopped, Failed };
    // The run into `path` has ended. A finished run's file comes to the front; after one that
    // did not finish, the status line says the file is incomplete, with its lines of the
    // `lines` a whole file has, until the next run.
    void RunEnded(const QString& path, RunEnd end, int64_t lines);

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateActions();
    void CreateStatusBar();
    void ApplyTexts();
    void ShowLineCount();
    void ShowSelection();
    void ShowIncomplete();
    void ShowLastCopy();
    void BringToFront();

    PlatformServices& services_;
    const InterfaceLanguage& language_;
    QString path_;
    WatchedLines* lines_ = nullptr;
    ResultView* view_ = nullptr;
    FindBar* findBar_ = nullptr;
    GoToLineBar* goToBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QAction* find_ = nullptr;
    QAction* findNext_ = nullptr;
    QAction* findPrevious_ = nullptr;
    QAction* goToLine_ = nullptr;
    QAction* openInEditor_ = nullptr;
    QAction* showInFolder_ = nullptr;
    QLabel* lineCount_ = nullptr;
    QLabel* selection_ = nullptr;
    QLabel* message_ = nullptr;    // what the last copy did
    QLabel* incomplete_ = nullptr; // a run left the file unfinished
    // What the last copy did, kept to be said again in the other language: the lines it
    // copied, or why it was refused; nothing once the selection has moved.
    std::variant<std::monostate, int64_t, ResultView::CopyRefusal> lastCopy_;
    // The file a run left unfinished, and how many lines the whole file would have.
    QString unfinishedPath_;
    RunEnd unfinishedBy_ = RunEnd::Finished;
    int64_t wholeLines_ = 0;
};
