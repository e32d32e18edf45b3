#pragma once

#include <QPointF>
#include <QRectF>
#include <QTextLayout>
#include <cstdint>
#include <limits>

class QColor;
class QFont;
class QPaintDevice;
class QPainter;
class QString;

// A row of the view's text (PaintedText) laid out as the painter draws it, by the font's own
// advances, from the first column on screen on. The text, a marked span of it, a click and a
// screen reader's character box all take their places from here, so they agree at any column,
// scale and font. A column times the advance of "0" rounded to whole pixels (7 for the 7.22 of
// DejaVu Sans Mono at 9 pt) drew a mark a character or more left of its text near the end of a
// long line, and a "fixed" font that is not fixed at all anywhere.
class PaintedRow {
  public:
    // No edge: every column from `first` to the end of the text.
    static constexpr qreal Unbounded = std::numeric_limits<qreal>::infinity();

    // `text` shown from painted column `first` on, as much of it as `width` pixels take and
    // the character that the edge cuts, in `font` as it is painted on `device`.
    PaintedRow(const QString& text, int64_t first, qreal width, const QFont& font,
               const QPaintDevice* device);

    // Where painted column `column` starts, in pixels from the left of the row's text; a
    // column before the first shown starts at 0, one past the last shown at the end.
    qreal X(int64_t column) const;
    // The painted column whose character lies under `x`, in pixels from the left of the row's
    // text; the column after the last one shown for a point past them all.
    int64_t ColumnAt(qreal x) const;
    // Columns `from` to `to` (not included) as a box of `height`, `topLeft` the top left of the
    // row's text.
    QRectF Box(int64_t from, int64_t to, QPointF topLeft, qreal height) const;

    // The text in the painter's pen, `topLeft` the top left of the row's text.
    void Draw(QPainter& painter, QPointF topLeft) const;
    // Columns `from` to `to` marked: their box of `height` in `background`, their characters
    // in `foreground` over it.
    void Mark(QPainter& painter, QPointF topLeft, int64_t from, int64_t to, qreal height,
              const QColor& background, const QColor& foreground) const;

  private:
    int64_t first_;
    QTextLayout layout_;
};
