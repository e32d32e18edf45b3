#include "viewer/PaintedRow.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <algorithm>

namespace {
// How many characters of `text` from `first` on reach past `width`: a line of 10,000 is laid
// out only as far as the view shows it.
qsizetype ShownLength(const QString& text, qsizetype first, qreal width,
                      const QFontMetricsF& metrics) {
    qsizetype end = first;
    for (qreal x = 0; end < text.size() && x <= width; ++end)
        x += metrics.horizontalAdvance(text[end]);
    return end - first;
}
} // namespace

PaintedRow::PaintedRow(const QString& text, int64_t first, qreal width, const QFont& font,
                       const QPaintDevice* device)
    : first_(std::clamp<int64_t>(first, 0, text.size())),
      // At the device's resolution, so the advances are those the painter draws with.
      layout_(
          text.mid(static_cast<qsizetype>(first_), ShownLength(text, static_cast<qsizetype>(first_),
                                                               width, QFontMetricsF(font, device))),
          font, device) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    layout_.createLine();
    layout_.endLayout();
}

qreal PaintedRow::X(int64_t column) const {
    const int64_t at = std::clamp<int64_t>(column - first_, 0, layout_.text().size());
    return layout_.lineAt(0).cursorToX(static_cast<int>(at));
}

int64_t PaintedRow::ColumnAt(qreal x) const {
    return first_ + layout_.lineAt(0).xToCursor(x, QTextLine::CursorOnCharacter);
}

QRectF PaintedRow::Box(int64_t from, int64_t to, QPointF topLeft, qreal height) const {
    return {topLeft.x() + X(from), topLeft.y(), X(to) - X(from), height};
}

void PaintedRow::Draw(QPainter& painter, QPointF topLeft) const {
    layout_.draw(&painter, topLeft);
}

void PaintedRow::Mark(QPainter& painter, QPointF topLeft, int64_t from, int64_t to, qreal height,
                      const QColor& background, const QColor& foreground) const {
    const QRectF box = Box(from, to, topLeft, height);
    if (box.width() <= 0)
        return;
    painter.fillRect(box, background);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(foreground);
    Draw(painter, topLeft);
    painter.restore();
}
