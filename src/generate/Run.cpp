#include "app/TForm1.h"
#include "entry/StatusBar.h"
#include "generate/Generation.h"
#include "generate/RunProgressDialog.h"
#include "resultfile/ResultFormat.h"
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

// The run as the window follows it: the progress dialog, and the result viewer, which
// follows the file from the moment the run has emptied it.
class WindowRunProgress : public RunProgressDialog {
  public:
    WindowRunProgress(TForm1& window)
        : RunProgressDialog(&window, window.State.ResultFileName, window.State.Language),
          window_(window) {}

    void Started(int64_t totalLines) override {
        emptied_ = true;
        // The header comes before the combinations, unless there are none at all.
        wholeLines_ = totalLines == 0 ? 0 : totalLines + ResultHeader(window_.State).count('\n');
        if (window_.Viewer)
            window_.Viewer->RunStarted(window_.State.ResultFileName);
        RunProgressDialog::Started(totalLines);
    }

    // The run has emptied the file, which then has as many lines as this once whole.
    bool Emptied() const { return emptied_; }
    int64_t WholeLines() const { return wholeLines_; }

  private:
    TForm1& window_;
    bool emptied_ = false;
    int64_t wholeLines_ = 0;
};
} // namespace

// The start button: writes every combination of the list for the game in force into the
// result file and shows it. Runs to its end on this thread; a run that lasts shows its
// progress in a dialog modal to this window, which can stop it; the window takes no input
// meanwhile, while the viewer can still be read. A failure on the way ends the run where it
// happened: no "Закончено...", and the file is not opened.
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
    // However the run ends once it has emptied the file, the viewer hears of it: an open one
    // shows the file as the run left it, and a file the run did not finish is marked
    // incomplete, even in a viewer that opens only later, until the next run.
    const auto tellViewer = [this, &progress](ResultViewer::RunEnd end) {
        if (!progress.Emptied())
            return;
        if (!Viewer && end != ResultViewer::RunEnd::Finished)
            Viewer = new ResultViewer(services_, State.Language, this);
        if (Viewer)
            Viewer->RunEnded(State.ResultFileName, end, progress.WholeLines());
    };
    auto failed = qScopeGuard([&] { tellViewer(ResultViewer::RunEnd::Failed); });
    bool finished;
    {
        const QScopedValueRollback<bool> running(running_, true);
        finished = RunGeneration(State, Entries(*ListBox1), progress);
    }
    failed.dismiss();
    StatusBar1->ShowMessage(finished ? StatusBar::Message::Finished : StatusBar::Message::Stopped);
    tellViewer(finished ? ResultViewer::RunEnd::Finished : ResultViewer::RunEnd::Stopped);
    // A viewer that followed the run is in front already, at its place; otherwise the file
    // opens from its first line.
    if (finished && !(Viewer && Viewer->Shows(State.ResultFileName)))
        OpenSavedFile(this);
}
