#pragma once

#include "shared/InterfaceLanguage.h"
#include "viewer/LineSearch.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class ResultView;

// The find bar at the bottom of the viewer, as browsers and Kate have it: the text to find,
// the next and the previous match, a close button, and a line saying how the search went.
// Enter finds the next match and Shift+Enter the previous one; Escape closes the bar (only
// the bar) and gives the focus back to the lines. Changing the text stops a search that goes
// on; so does closing the bar.
class FindBar : public QWidget {
    Q_OBJECT

  public:
    // Shows its progress once a search has lasted this long.
    static constexpr int ProgressAfterMilliseconds = 300;

    FindBar(ResultView* view, const InterfaceLanguage& language, QWidget* parent);

    // Shows the bar with the focus in its field, the text there selected.
    void Open();
    // Looks for the field's text after or before the current line; opens the bar first when
    // it has no text yet.
    void FindNext();
    void FindPrevious();
    void Close();

  protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    enum class Said { Nothing, Searching, NotFound, WrappedDown, WrappedUp, FileChanged };

    void Find(LineSearch::Direction direction);
    void Ended(LineSearch::State state, bool wrapped);
    void ApplyTexts();
    void Say(Said said);

    ResultView* view_;
    const InterfaceLanguage& language_;
    QLineEdit* field_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* close_ = nullptr;
    QLabel* feedback_ = nullptr;
    Said said_ = Said::Nothing;
    LineSearch::Direction direction_ = LineSearch::Direction::Down;
    int percent_ = 0;
    QElapsedTimer searching_;
};
