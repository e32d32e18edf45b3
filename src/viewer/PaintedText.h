#pragma once

#include "viewer/ResultLines.h"

#include <QString>
#include <cstdint>

// A line of the file as the view paints it, and where each of the file's characters lands in
// it. Columns count the characters of the painted text: a tab takes the columns up to the
// next tab stop, so a match, a click or a screen reader's character is carried from the
// file's text to the painted one, and back, through these two.

constexpr int TabWidth = 8;

// Tabs out to the next tab stop, control characters as their visible pictures, and a cut line
// ending in an ellipsis. Copying takes the line as it is.
QString PaintedText(const ResultLines::Line& line);

// The painted column at which character `column` of `text`, a line as the file has it, starts;
// a column past the end goes on one for one.
int64_t PaintedColumn(const QString& text, int64_t column);

// The character of `text` that painted column `painted` belongs to: the tab for a column
// inside its run of spaces; past the end one for one.
int64_t TextColumn(const QString& text, int64_t painted);
