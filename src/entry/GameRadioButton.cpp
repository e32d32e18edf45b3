/*
 * Keeps each game group's Tab stop on its selected button, applying the rule again on every toggle
 * and every focus-in.
 */
#include "entry/GameRadioButton.h"

#include <QButtonGroup>

GameRadioButton::GameRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent) {
    connect(this, &QAbstractButton::toggled, this, &GameRadioButton::KeepTabOnSelectedGame);
}

void GameRadioButton::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    // Runs after the base handler, so it overrides the tab stop Qt has just handed to this button.
    KeepTabOnSelectedGame();
}

void GameRadioButton::KeepTabOnSelectedGame() const {
    // A button outside any group has nothing to adjust.
    const QList<QAbstractButton*> games = group() ? group()->buttons() : QList<QAbstractButton*>{};
    if (games.isEmpty())
        return;
    const QAbstractButton* tabStop = group()->checkedButton();
    if (!tabStop)
        tabStop = games.constFirst();
    for (QAbstractButton* game : games)
        game->setFocusPolicy(game == tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}
