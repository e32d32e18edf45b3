#include "shared/WindowPlacement.h"

#include <algorithm>

namespace {
// The far side first, so a frame too large for the area ends up at its near side.
int FitAxis(int start, int length, int areaStart, int areaLength) {
    return std::max(std::min(start, areaStart + areaLength - length), areaStart);
}
} // namespace

QPoint FitInside(const QRect& frame, const QRect& available) {
    return {FitAxis(frame.x(), frame.width(), available.x(), available.width()),
            FitAxis(frame.y(), frame.height(), available.y(), available.height())};
}

QPoint CentreOver(const QRect& owner, const QSize& frame, const QRect& available) {
    QRect centred(QPoint(), frame);
    centred.moveCenter(owner.center());
    return FitInside(centred, available);
}
