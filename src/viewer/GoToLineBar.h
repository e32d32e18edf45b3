#pragma once

#include "viewer/ViewerBar.h"

#include <cstdint>
#include <optional>

// The bar that asks for a line to go to, as Kate's Ctrl+G does: it shows the range of lines
// (1 to the count so far), and Enter makes the line typed the current one. Anything that is
// not a line of the file is refused in the bar, in words; a line the count has not reached
// yet is gone to as soon as it is. Reaching the line closes the bar.
class GoToLineBar : public ViewerBar {
    Q_OBJECT

  public:
    GoToLineBar(ResultView* view, const InterfaceLanguage& language, QWidget* parent);

    // The line a text asks for, from 1: digits, with spaces between groups as the status line
    // shows them. Nothing for anything else; a number too large for any file is the largest.
    static std::optional<int64_t> LineNumber(const QString& text);

  protected:
    void Enter(bool backwards) override;
    void Stop() override;
    void ApplyTexts() override;

  private:
    enum class Said { Nothing, NotANumber, Zero, PastTheEnd, Waiting };

    void Say(Said said);
    void ShowRange();

    QLabel* range_ = nullptr;
    Said said_ = Said::Nothing;
    int64_t asked_ = 0; // the line asked for, from 1
};
