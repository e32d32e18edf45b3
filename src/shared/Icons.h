#pragma once

#include <QIcon>
#include <QSize>

// The program's own pictures, drawn from the SVG files in the resources at the size the
// layout gives them. The disabled look is the style's greyed version of the same picture.
QIcon LoadIcon(const char* name, QSize size);
