#include "app/TForm1.h"
#include "entry/NumberChecks.h"
#include "entry/StatusBar.h"
#include "entry/UsedFlags.h"
#include "generate/Generation.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

// Adds the typed number to the list, exactly as typed ("007" stays "007"). Every path
// empties the input field except a number too large to convert, which the default error
// box reports and which stays in the field to be corrected.
void TForm1::AddButtonClick(QObject*) {
    const QString text = InputEdit->text();
    const TypedNumberCheck check = CheckTypedNumber(State, text);
    if (check.accepted) {
        ListBox1->addItem(text);
        Update_N();
        StatusBar1->ShowCount(CombinationCount(State));
        StatusBar1->ShowMessage(StatusBar::Message::NumberAdded);
    } else if (check.error != 0) {
        Error(check.error);
    }
    InputEdit->clear();
}

// Only the entry the user can see selected is removed. With none (an empty list, nothing
// selected since the list was cleared, or an entry that is merely current) nothing happens.
void TForm1::DeleteButtonClick(QObject*) {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    const int index = ListBox1->row(selected.constFirst());
    // With nothing current the list does not select the next entry in its place, which would
    // show a selection while DeleteButton is disabled.
    ListBox1->setCurrentItem(nullptr);
    QListWidgetItem* entry = ListBox1->takeItem(index);
    const QString text = entry->text();
    delete entry;
    ReleaseUsed(State, StrToInt(text));
    Update_N();
    DeleteButton->setEnabled(false);
}

void TForm1::ListBox1Click(QObject*) {
    DeleteButton->setEnabled(true);
}

void TForm1::InputEditClick(QObject*) {
    StatusBar1->ShowMessage(StatusBar::Message::None);
}

// DeleteButton keeps its state, so it can stay enabled with the list empty.
void TForm1::ClearListBox(QObject*) {
    ListBox1->clear();
    EmptyCheckArray(State);
    Update_N();
    ToolButton6->setEnabled(true);
}

// Appends every number of the game's range that is not listed yet, in ascending order,
// passing over the listed ones without a message.
void TForm1::FullGrid(QObject*) {
    for (int32_t n = State.MinNumber; n <= State.MaxNumber; ++n)
        if (CheckDupes(State, n))
            ListBox1->addItem(QString::number(n));
    Update_N();
    ToolButton6->setEnabled(false);
}
