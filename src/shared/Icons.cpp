/*
 * Draws a resource SVG into a transparent pixmap at the screen's device pixel ratio, which is 1
 * before an application exists.
 */
#include "shared/Icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon LoadIcon(const char* name, QSize size) {
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // A 16×16 size at ratio 2 gives a 32×32-pixel pixmap, drawn into a 16×16 logical rectangle.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return QIcon(pixmap);
}
