#pragma once

#include "viewer/ResultLines.h"

#include <QAbstractScrollArea>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdint>

// The lines of a file as a list: a fixed-width font, the line number beside each line, a
// current line and a selection of whole lines that can be copied. Only the lines on screen
// are read and painted, so a file of gigabytes scrolls as a small one does.
//
// The file is counted in slices of at most SliceMilliseconds between the window's events;
// lines are reachable as soon as they are counted. Ctrl+End before the count ends goes to
// the last line counted and keeps going down with the count until it ends. The file is
// looked at again every WatchMilliseconds, and at once when a read finds it changed.
class ResultView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    static constexpr int SliceMilliseconds = 25;
    static constexpr size_t StepBytes = size_t{1} << 20;
    static constexpr int WatchMilliseconds = 500;
    // More than this much of the file is not put on the clipboard: it would take several
    // times as much memory, twice over in the program that pastes it.
    static constexpr size_t MaxCopyBytes = size_t{128} << 20;

    explicit ResultView(QWidget* parent = nullptr);

    // Shows the file from its first line, which becomes the current one.
    void Open(const QString& path);
    // Lets the file go.
    void Close();
    // Looks at the file again: a file that grew is counted on, a changed one anew; the
    // current line and the selection stay where they were, as far as the file still reaches.
    void Refresh();

    int64_t LineCount() const { return lines_.LineCount(); }
    bool Counted() const { return lines_.Counted(); }
    int64_t CurrentLine() const { return current_; }
    int64_t TopLine() const { return top_; }
    int64_t SelectionFirst() const { return std::min(anchor_, current_); }
    int64_t SelectionLast() const { return std::max(anchor_, current_); }
    // The lines on screen as they are painted, the first at TopLine().
    QStringList ShownLines() const { return rows_; }

    // Puts the selected lines on the clipboard as UTF-8 text, each followed by "\n".
    void Copy();

  signals:
    // The count went on, ended or started over.
    void LineCountChanged();
    // Copying was refused: the selection is too large, or the file changed under it.
    void CopyRefused();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void CountSlice();
    void Sync();
    void MoveTo(int64_t line, bool extend);
    void GoToEnd(bool extend, bool scroll);
    void UpdateHorizontalBar();
    void ScrollTo(int64_t top);
    void KeepVisible(int64_t line);
    void UpdateScrollBars();
    void FillRows();
    int64_t LineAt(int y) const;
    int RowsPerPage() const;
    int LineHeight() const;
    int CharWidth() const;
    int GutterWidth() const;

    ResultLines lines_;
    QTimer counting_;
    QTimer watch_;
    int64_t top_ = 0;     // the first line on screen
    int64_t current_ = 0; // the line the keys move
    int64_t anchor_ = 0;  // the other end of the selection
    int firstColumn_ = 0; // the first column on screen
    int64_t scale_ = 1;   // lines per step of the scroll bar, for files of billions of lines
    // Ctrl+End, or Ctrl+A, before the count ended: the current line goes down with the
    // count until it ends, extending the selection or not, keeping itself on screen or not.
    struct Follow {
        bool on = false;
        bool extend = false;
        bool scroll = false;
    } follow_;
    int widest_ = 0; // the most columns of a line on screen
    bool settingScroll_ = false;
    QStringList rows_;
};
