#include "platform/window/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

constexpr int PICTURE_WIDTH = 800;
constexpr int PICTURE_HEIGHT = 600;

// The pixel of a picture side of `picture` pixels shown over `shown` output
// pixels that holds the centre of output pixel `at` (counted from the
// picture's first output pixel).
int PicturePixel(int at, int shown, int picture) {
    const int64_t scaled = (2 * static_cast<int64_t>(at) + 1) * picture;
    const int64_t twice = 2 * static_cast<int64_t>(shown);
    // Floor division, so that the bars before the picture give -1 and less.
    const int64_t pixel = scaled >= 0 ? scaled / twice : -((-scaled + twice - 1) / twice);
    return static_cast<int>(std::clamp<int64_t>(pixel, 0, picture - 1));
}

}  // namespace

PictureRect LetterboxRect(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    PictureRect rect;
    const int64_t heightForWidth = static_cast<int64_t>(outputWidth) * PICTURE_HEIGHT / PICTURE_WIDTH;
    if (heightForWidth <= outputHeight) {
        rect.width = outputWidth;
        rect.height = static_cast<int>(heightForWidth);
    } else {
        rect.width = static_cast<int>(static_cast<int64_t>(outputHeight) * PICTURE_WIDTH / PICTURE_HEIGHT);
        rect.height = outputHeight;
    }
    rect.x = (outputWidth - rect.width) / 2;
    rect.y = (outputHeight - rect.height) / 2;
    return rect;
}

void OutputToPicture(int outputWidth, int outputHeight, int x, int y, int& pictureX, int& pictureY) {
    const PictureRect rect = LetterboxRect(outputWidth, outputHeight);
    if (rect.width <= 0 || rect.height <= 0) {
        pictureX = PICTURE_WIDTH / 2;
        pictureY = PICTURE_HEIGHT / 2;
        return;
    }
    pictureX = PicturePixel(x - rect.x, rect.width, PICTURE_WIDTH);
    pictureY = PicturePixel(y - rect.y, rect.height, PICTURE_HEIGHT);
}

}  // namespace platform
