#include "app/TForm1.h"
#include "entry/ErrorMessages.h"
#include "entry/GameTable.h"
#include "entry/StatusBar.h"
#include "entry/UsedFlags.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QPushButton>

void TForm1::RadioButton1Click(QObject*) {
    SelectGame(true);
}

void TForm1::ChoiceButtonClick() {
    SelectGame(false);
}

// A selection through the buttons is a game switch: it clears every used-number flag but
// keeps the list, so numbers still listed can be added again under the new game.
void TForm1::SelectGame(bool isGameSwitch) {
    const Game* game = FindGame(GameGroup->checkedId());
    if (!game) {
        Error(NoGameChosen);
        return;
    }
    ApplyGame(State, *game);
    StatusBar1->ShowGame(State.GameName);
    StatusBar1->ShowM(State.M);
    Update_N();
    AddButton->setEnabled(true);
    if (isGameSwitch)
        EmptyCheckArray(State);
}

void TForm1::Update_N() {
    State.N = ListBox1->count();
    StatusBar1->ShowN(State.N);
}
