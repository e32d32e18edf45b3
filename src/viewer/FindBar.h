#pragma once

#include "viewer/LineSearch.h"
#include "viewer/ViewerBar.h"

#include <QElapsedTimer>

// The find bar at the bottom of the viewer, as browsers and Kate have it: the text to find,
// the next and the previous match, a close button, and a line saying how the search went.
// Enter finds the next match and Shift+Enter the previous one. Changing the text stops a
// search that goes on; so does closing the bar.
class FindBar : public ViewerBar {
    Q_OBJECT

  public:
    // Shows its progress once a search has lasted this long.
    static constexpr int ProgressAfterMilliseconds = 300;

    FindBar(ResultView* view, const InterfaceLanguage& language, QWidget* parent);

    // Looks for the field's text after or before the current line; opens the bar first when
    // it has no text yet.
    void FindNext();
    void FindPrevious();

  protected:
    void Enter(bool backwards) override;
    void Stop() override;
    void ApplyTexts() override;

  private:
    enum class Said { Nothing, Searching, NotFound, WrappedDown, WrappedUp, FileChanged };

    void Find(LineSearch::Direction direction);
    void Ended(LineSearch::State state, bool wrapped);
    void Say(Said said);

    QToolButton* next_ = nullptr;
    QToolButton* previous_ = nullptr;
    Said said_ = Said::Nothing;
    LineSearch::Direction direction_ = LineSearch::Direction::Down;
    int percent_ = 0;
    QElapsedTimer searching_;
};
