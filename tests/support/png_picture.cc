// PNG pictures read back: see png_picture.h.
#include "tests/support/png_picture.h"

#include <png.h>

#include <cmath>

// Pixels lie row by row, four bytes each: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3)
// * 4 = 92. Nothing checks the range, so callers must keep x and y inside the picture.
const unsigned char* Picture::at(long x, long y) const {
  return &rgba[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4];
}

bool Picture::dark_near(double x, double y, int reach) const {
  // Searches a square, not a circle: reach 1 looks at 9 pixels around the rounded point.
  for (long dy = -reach; dy <= reach; ++dy) {
    for (long dx = -reach; dx <= reach; ++dx) {
      long px = std::lround(x) + dx, py = std::lround(y) + dy;
      // Lets the point lie near or beyond an edge, and keeps at() within its range.
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      const unsigned char* p = at(px, py);
      // Alpha is not looked at, so a fully transparent black pixel counts as dark.
      if (p[0] < 128 && p[1] < 128 && p[2] < 128) return true;
    }
  }
  return false;
}

bool read_png(const std::string& path, Picture* picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from it; four bytes a pixel
  // is also what at() assumes.
  image.format = PNG_FORMAT_RGBA;
  picture->width = image.width;
  picture->height = image.height;
  picture->rgba.resize(PNG_IMAGE_SIZE(image));
  bool ok = png_image_finish_read(&image, nullptr, picture->rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}
