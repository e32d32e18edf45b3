#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window's frame goes on the screen, in the coordinates of the screen's available
// area (the screen less the desktop's panels).

// The frame where it was meant to be when it lies wholly inside the area; otherwise moved
// just enough to lie inside it. A frame larger than the area keeps its top-left corner
// inside, so its title bar can still be reached.
QPoint FitInside(const QRect& frame, const QRect& available);

// A frame of the given size centred over its owner's frame, then fitted inside the area.
QPoint CentreOver(const QRect& owner, const QSize& frame, const QRect& available);
