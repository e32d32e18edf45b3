#pragma once

#include "viewer/LineSearch.h"
#include "viewer/WatchedLines.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

class QPainter;

// The lines of a file as a list: a fixed-width font, the line number beside each line, a
// current line and a selection of whole lines that can be copied. Only the lines on screen
// are read and painted, so a file of gigabytes scrolls as a small one does.
//
// The lines, their count and what is found in them are WatchedLines', which the view follows:
// it paints, and takes keys and the mouse. A file that changes keeps the current line and the
// selection where they were, as far as the file still reaches; Ctrl+End before the count
// ends goes to the last line counted and keeps going down with the count until it ends. A
// screen reader reads the lines around the current one as text, with the current line at the
// caret (ResultViewAccessible).
class ResultView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    // More than this much of the file is not put on the clipboard: it would take several
    // times as much memory, twice over in the program that pastes it.
    static constexpr size_t MaxCopyBytes = size_t{128} << 20;

    explicit ResultView(WatchedLines& lines, QWidget* parent = nullptr);

    WatchedLines& Lines() const { return lines_; }
    int64_t LineCount() const { return lines_.LineCount(); }
    int64_t CurrentLine() const { return current_; }
    int64_t TopLine() const { return top_; }
    int64_t SelectionFirst() const { return std::min(anchor_, current_); }
    int64_t SelectionLast() const { return std::max(anchor_, current_); }
    // The lines on screen as they are painted, the first at TopLine().
    QStringList ShownLines() const { return rows_; }

    // Puts the selected lines on the clipboard as UTF-8 text, each followed by "\n".
    void Copy();
    enum class CopyRefusal { TooLarge, FileChanged };

    // Looks for `text` from the line after the current one (or before it, going up), round
    // the file. A match becomes the current line, selected, in the middle of the view, with
    // the matched characters marked; so does a line that WatchedLines::GoToLine() reaches.
    void Find(const QString& text, LineSearch::Direction direction);
    // Stops a search that goes on, and takes the mark of the last match away.
    void StopFind();

    // The text of line `line` as the file has it, for a screen reader: without its line end,
    // tabs as tabs, at most the shown part of a long line.
    QString LineText(int64_t line);
    // Where the characters of line `line` from `column` are painted, in the view's
    // coordinates, and which line and column a point is on.
    QRect CharacterRect(int64_t line, int64_t column) const;
    std::pair<int64_t, int64_t> LineAndColumnAt(const QPoint& point) const;
    // Moves the current line as the keys do, for a screen reader's commands.
    void SelectLines(int64_t anchor, int64_t current);

  signals:
    // The current line or the selection moved.
    void SelectionChanged();
    // The selected lines are on the clipboard.
    void Copied(int64_t lines);
    // Copying was refused, and why; the clipboard keeps what it had.
    void CopyRefused(ResultView::CopyRefusal why);

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void Reset();
    void Recounted();
    void MoveTo(int64_t line, bool extend);
    void CentreOn(int64_t line);
    void ShowMatch(LineSearch::State state, const LineSearch::Match& match);
    void Moved(int64_t current, int64_t anchor);
    void PaintRow(QPainter& painter, int row, int64_t line, int gutter) const;
    void GoToEnd(bool extend, bool scroll);
    void UpdateHorizontalBar();
    void ScrollTo(int64_t top);
    void KeepVisible(int64_t line);
    void UpdateScrollBars();
    void FillRows();
    int64_t LineAt(int y) const;
    int RowsPerPage() const;
    int RowsAboveHorizontalBar() const;
    int LineHeight() const;
    qreal CharWidth() const;
    int GutterWidth() const;
    // Where the text of the rows starts, right of the line numbers, and how wide it shows.
    int TextLeft() const;
    qreal TextWidth() const;

    WatchedLines& lines_;
    int64_t top_ = 0;     // the first line on screen
    int64_t current_ = 0; // the line the keys move
    int64_t anchor_ = 0;  // the other end of the selection
    int firstColumn_ = 0; // the first column on screen
    int64_t scale_ = 1;   // lines per step of the scroll bar, for files of billions of lines
    // Ctrl+End, or Ctrl+A, before the count ended: while the current line goes down with the
    // count (WatchedLines::Following), it extends the selection or not, keeps itself on screen
    // or not.
    struct Follow {
        bool extend = false;
        bool scroll = false;
    } follow_;
    int widest_ = 0; // the most columns of a line in the rows above the horizontal bar
    bool settingScroll_ = false;
    QStringList rows_;
    // The characters of the last match, marked until the search starts again or stops, as
    // the columns they are painted in.
    struct Mark {
        int64_t line = -1;
        int64_t from = 0;
        int64_t to = 0;
    } mark_;
};
