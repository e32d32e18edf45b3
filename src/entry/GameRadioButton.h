#pragma once

#include <QRadioButton>

// A game button, RadioButton1 to RadioButton3. Tab reaches a game button only while it is
// the selected one, so Space on a button that Tab landed on can never switch the game; a
// click or the arrow keys still select any of them. While no game is selected the first
// button stands in for the group, or a keyboard alone could never choose a game and Add
// would stay disabled for good. Qt hands the group's tab stop to whichever button last took
// the focus, even one only pressed and never clicked, so the buttons apply the rule again
// after Qt has done so and whenever the selection changes.
class GameRadioButton : public QRadioButton {
  public:
    GameRadioButton(const QString& text, QWidget* parent);

    // Applies the rule to every button of the group; the group calls it once it is complete.
    void KeepTabOnSelectedGame() const;

  protected:
    void focusInEvent(QFocusEvent* event) override;
};
