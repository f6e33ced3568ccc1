#pragma once

namespace quillow {

// The outer top-left corner, in twips, that centres a window on a screen.
struct CentredPosition {
    int left = 0;
    int top = 0;
};

// Centres a window of outer size windowWidth x windowHeight on a screen of
// screenWidth x screenHeight, all in twips. Each difference (screen minus
// window) is first rounded to a whole number, a half going to the even
// neighbour, then halved with the remainder dropped toward zero: 1001 gives
// 500, 1000.5 gives 500, 1001.5 gives 501, -5 gives -2. A window larger than
// the screen gets a negative position. A difference outside the 32-bit range
// is clamped to it, and one that is not a number counts as 0.
CentredPosition centredPosition(double screenWidth, double screenHeight, double windowWidth, double windowHeight);

}  // namespace quillow
