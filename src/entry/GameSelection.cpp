#include "app/TForm1.h"
#include "entry/ErrorMessages.h"
#include "entry/GameTable.h"
#include "entry/StatusBar.h"
#include "entry/UsedFlags.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

void TForm1::RadioButton1Click(QObject*) { SelectGame(true); }

void TForm1::ChoiceButtonClick() { SelectGame(false); }

// A selection through the buttons is a game switch: it clears every used-number flag but
// keeps the list, so numbers still listed can be added again under the new game.
void TForm1::SelectGame(bool isGameSwitch) {
    bool anyChecked = false;
    for (int code = 1; code <= 3; ++code) {
        if (!GameButtons()[static_cast<size_t>(code - 1)]->isChecked())
            continue;
        anyChecked = true;
        ApplyGame(State, *FindGame(code));
        StatusBar1->SetText(0, QStringLiteral("Тип игры : ") + State.GameName);
    }
    if (!anyChecked) {
        Error(NoGameChosen);
        return;
    }
    StatusBar1->SetText(1, QStringLiteral("M = %1").arg(State.M));
    Update_N();
    AddButton->setEnabled(true);
    if (isGameSwitch)
        EmptyCheckArray(State);
}

void TForm1::Update_N() {
    State.N = ListBox1->count();
    StatusBar1->SetText(2, QStringLiteral("N = %1").arg(State.N));
}
