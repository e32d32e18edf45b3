#include "app/TForm1.h"
#include "entry/ErrorMessages.h"
#include "entry/StatusBar.h"
#include "generate/Generation.h"
#include "generate/RunProgressDialog.h"
#include "resultfile/DiskRoom.h"
#include "resultfile/ResultViewer.h"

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
} // namespace

// The start button: writes every combination of the list for the game in force into the
// result file and shows it. Runs to its end on this thread; a run that lasts shows its
// progress in a modal dialog, which can stop it, and the window takes no input meanwhile.
// A failure on the way ends the run where it happened: no "Закончено...", and the file is
// not opened.
void TForm1::Run(QObject*) {
    if (running_)
        return;
    if ((State.GameType == 1 || State.GameType == 2) && State.N < State.M) {
        Error(TooFewNumbers);
        return;
    }
    // Only after a game switch can the list outgrow the run's 40 slots; refuse it before
    // the file is touched.
    if (State.N > GeneratorState::NumbersCapacity) {
        Error(TooManyNumbers);
        return;
    }
    State.HeaderWritten = false;
    if (State.ResultFileName.isEmpty())
        ChoiceSaveFile(this);
    const QStringList entries = Entries(*ListBox1);
    // The file's size is known before its first line: a run that cannot fit is refused
    // before the old file is emptied, rather than filling the disk to its last byte.
    CheckRoomFor(State.ResultFileName, ResultFileSize(State, entries));
    EmptyResultFile(State);
    // An open viewer shows the emptied file, and the file as the run left it however it ends.
    ResultViewer::ReloadIn(this);
    auto reloadViewer = qScopeGuard([this] { ResultViewer::ReloadIn(this); });
    CopyListToNumbers(State, entries);

    RunProgressDialog progress(this, CombinationCount(State), State.ResultFileName,
                               State.Language == "English");
    bool finished;
    {
        const QScopedValueRollback<bool> running(running_, true);
        finished = GenerateCombinations(State, progress);
    }
    if (!finished) {
        StatusBar1->SetText(4, QStringLiteral("Прервано..."));
        return;
    }
    StatusBar1->SetText(4, QStringLiteral("Закончено..."));
    reloadViewer.dismiss(); // opening reads it anew
    OpenSavedFile(this);
}
