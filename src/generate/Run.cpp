#include "app/TForm1.h"
#include "entry/StatusBar.h"
#include "generate/Generation.h"
#include "generate/RunProgressDialog.h"

#include <QListWidget>
#include <QScopedValueRollback>

namespace {
QStringList Entries(const QListWidget& list) {
    QStringList entries;
    entries.reserve(list.count());
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}
} // namespace

// The start button: writes every combination of the list for the game in force into the
// result file and opens it. Runs to its end on this thread; a run that lasts shows its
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
    RunProgressDialog progress(this, State.ResultFileName, State.Language.IsEnglish());
    bool finished;
    {
        const QScopedValueRollback<bool> running(running_, true);
        finished = RunGeneration(State, Entries(*ListBox1), progress);
    }
    StatusBar1->ShowMessage(finished ? StatusBar::Message::Finished : StatusBar::Message::Stopped);
    if (finished)
        OpenSavedFile(this);
}
