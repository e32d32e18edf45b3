// Where a window goes on the screen: its own place where it fits, else just far enough in.

#include "shared/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {
struct Placement {
    const char* name;
    QRect frame;
    QRect available;
    QPoint expected;
};

// A 1280x1024 screen with a 24-pixel panel along the top, and the same screen at a scale
// factor of 2, where Qt counts 640x512.
const QRect Screen(0, 24, 1280, 1000);
const QRect ScaledScreen(0, 12, 640, 500);

const Placement FitCases[] = {
    {"designed place fits", {243, 139, 402, 397}, Screen, {243, 139}},
    {"touching the far edges still fits", {878, 627, 402, 397}, Screen, {878, 627}},
    {"scaled: right and bottom moved in", {243, 139, 402, 397}, ScaledScreen, {238, 115}},
    {"under the panel: moved down", {243, 0, 402, 397}, Screen, {243, 24}},
    {"left of the screen: moved right", {-50, 139, 402, 397}, Screen, {0, 139}},
    {"larger than the area: top-left corner kept in", {243, 139, 700, 600}, ScaledScreen, {0, 12}},
    {"a second screen to the right", {1300, 139, 402, 397}, {1280, 0, 1024, 768}, {1300, 139}},
};

class FitInsideCase : public testing::TestWithParam<Placement> {};

TEST_P(FitInsideCase, LiesWhollyInsideAndMovesNoFurtherThanNeeded) {
    const Placement& c = GetParam();
    const QPoint fitted = FitInside(c.frame, c.available);
    EXPECT_EQ(fitted, c.expected);
    if (c.frame.width() <= c.available.width() && c.frame.height() <= c.available.height()) {
        EXPECT_TRUE(c.available.contains(QRect(fitted, c.frame.size())));
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, FitInsideCase, testing::ValuesIn(FitCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST(CentreOver, SitsOverTheMiddleOfItsOwnerUnlessThatLeavesTheScreen) {
    const QRect window(243, 139, 402, 397);
    EXPECT_EQ(CentreOver(window, QSize(292, 131), Screen), QPoint(298, 272));
    // A window pushed against the bottom right corner: the dialog stays on the screen.
    EXPECT_EQ(CentreOver(QRect(1100, 900, 402, 397), QSize(292, 131), Screen), QPoint(988, 893));
}
} // namespace
