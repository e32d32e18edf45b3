#pragma once

#include "shared/InterfaceLanguage.h"

#include <QWidget>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class ResultView;

// The bar that asks for a line to go to, as Kate's Ctrl+G does: it shows the range of lines
// (1 to the count so far), and Enter makes the line typed the current one. Anything that is
// not a line of the file is refused in the bar, in words; a line the count has not reached
// yet is gone to as soon as it is. Escape closes the bar and gives the focus back to the
// lines, and so does reaching the line.
class GoToLineBar : public QWidget {
    Q_OBJECT

  public:
    GoToLineBar(ResultView* view, const InterfaceLanguage& language, QWidget* parent);

    // Shows the bar with the focus in its field, the text there selected.
    void Open();
    void Close();

    // The line a text asks for, from 1: digits, with spaces between groups as the status line
    // shows them. Nothing for anything else; a number too large for any file is the largest.
    static std::optional<int64_t> LineNumber(const QString& text);

  protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    enum class Said { Nothing, NotANumber, Zero, PastTheEnd, Waiting };

    void Go();
    void Reached();
    void ApplyTexts();
    void Say(Said said);
    void ShowRange();

    ResultView* view_;
    const InterfaceLanguage& language_;
    QLabel* range_ = nullptr;
    QLineEdit* field_ = nullptr;
    QToolButton* close_ = nullptr;
    QLabel* feedback_ = nullptr;
    Said said_ = Said::Nothing;
    int64_t asked_ = 0; // the line asked for, from 1
};
