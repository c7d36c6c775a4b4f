#pragma once

namespace platform {

// Where the game's 800 x 600 picture stands in an output of any size: the
// largest rectangle of the picture's 4:3 shape that fits, centred, with black
// bars on the two sides that are left over. Sizes and positions in the
// output's pixels.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The picture's rectangle in an output of the given size; all zeros for an
// empty output (a size of 0 or less).
PictureRect LetterboxRect(int outputWidth, int outputHeight);

// The picture pixel under an output pixel of an output of the given size: the
// pixel that holds the output pixel's centre, clamped to the picture (0-799
// across, 0-599 down), so a pointer on a bar stands at the picture's edge. The
// picture's centre for an empty output.
void OutputToPicture(int outputWidth, int outputHeight, int x, int y, int& pictureX, int& pictureY);

}  // namespace platform
