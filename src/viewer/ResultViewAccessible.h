#pragma once

#include <QAccessibleWidget>
#include <QStringList>
#include <cstdint>
#include <utility>

class ResultView;

// What a screen reader finds in the view of the lines: read-only text with a caret, as in a
// read-only text editor, so the reader speaks the line the caret lands on. The text is the
// lines around the current one (WindowLines of them), never the whole file; the caret is at
// the start of the current line, and the selected lines are the selected text.
//
// The window of lines stays put while the current line moves inside it, so the caret's
// offset changes with every move, as a reader expects; it moves on when the current line
// nears its edge. The viewer's own window gets a window role, named by its title.
class ResultViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    static constexpr int64_t WindowLines = 64;
    static constexpr int64_t EdgeLines = 8;

    // Makes Qt ask this file for the view's and the viewer's interfaces. Once is enough.
    static void Install();
    // The current line or the selection of `view` has moved: the caret's new place, and the
    // selection too when it changed, go to a screen reader that listens.
    static void Moved(ResultView* view, bool selectionChanged);

    explicit ResultViewAccessible(ResultView* view);

    using QAccessibleWidget::text; // the name and the description, beside the lines
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    ResultView* View() const;
    // Moves the window of lines so that the current line is well inside it; the caret's
    // offset there.
    int Follow();
    // Puts the window of lines round the current line, as far as the file allows.
    void CentreOn(int64_t current) const;
    // The lines of the window, read from the file now: each question a reader asks reads
    // them once.
    QStringList Lines() const;
    // Where line `line` of the file starts in the text of `lines`; -1 outside the window.
    int OffsetOf(const QStringList& lines, int64_t line) const;
    // The line of the file and the column at offset `offset` of the text of `lines`.
    std::pair<int64_t, int> LineAt(const QStringList& lines, int offset) const;

    mutable int64_t first_ = 0; // the first line of the window
    int64_t spokenLine_ = -1;
    int spokenCaret_ = -1;
};
