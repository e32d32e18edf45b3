#include "app/TForm1.h"
#include "entry/StatusBar.h"
#include "generate/Generation.h"
#include "generate/RunProgressDialog.h"
#include "viewer/ResultViewer.h"

#include <QListWidget>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace {
QStringList Entries(const QListWidget& list) {
    QStringList entries;
    entries.reserve(list.count());
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}

// A run has emptied or filled the file: an open viewer reads it anew.
void ReloadViewer(ResultViewer* viewer) {
    if (viewer)
        viewer->Reload();
}

// The run as the window follows it: the progress dialog, and an open result viewer, which
// shows the emptied file as soon as the run has emptied it.
class WindowRunProgress : public RunProgressDialog {
  public:
    WindowRunProgress(TForm1& window)
        : RunProgressDialog(&window, window.State.ResultFileName, window.State.Language),
          window_(window) {}

    void Started(int64_t totalLines) override {
        ReloadViewer(window_.Viewer);
        RunProgressDialog::Started(totalLines);
    }

  private:
    TForm1& window_;
};
} // namespace

// The start button: writes every combination of the list for the game in force into the
// result file and shows it. Runs to its end on this thread; a run that lasts shows its
// progress in a modal dialog, which can stop it, and the window takes no input meanwhile.
// A failure on the way ends the run where it happened: no "Закончено...", and the file is
// not opened.
void TForm1::Run(QObject*) {
    if (running_)
        return;
    if (const unsigned refusal = RunRefusal(State)) {
        Error(refusal);
        return;
    }
    if (State.ResultFileName.isEmpty())
        ChoiceSaveFile(this);
    WindowRunProgress progress(*this);
    // An open viewer shows the file as the run left it, however the run ends.
    auto reloadViewer = qScopeGuard([this] { ReloadViewer(Viewer); });
    bool finished;
    {
        const QScopedValueRollback<bool> running(running_, true);
        finished = RunGeneration(State, Entries(*ListBox1), progress);
    }
    StatusBar1->ShowMessage(finished ? StatusBar::Message::Finished : StatusBar::Message::Stopped);
    if (finished) {
        reloadViewer.dismiss(); // opening reads it anew
        OpenSavedFile(this);
    }
}
