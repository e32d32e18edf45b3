#pragma once

#include "viewer/WatchedLines.h"

// The viewer's file cut up so finely that one of about 100 KB crosses every boundary many
// times, as one of gigabytes crosses the real ones: a mark every 64 lines (the first line
// after every 4 KiB comes later in lines as short as a run's), reads of 1 KiB, steps of
// 4 KiB, and one step to a slice of the events.
inline constexpr WatchedLines::Sizes SmallSizes{64, 4096, 1024, {4096, 0}};
