#pragma once

#include <QImage>
#include <QPixmap>

// Small 40 x 40 pictures of the simulator's three mouse cursors, shown above
// the cursor choices of the main tab: 0 crosshair, 1 inverted crosshair,
// 2 arrow. Any other number gives an empty (transparent) picture.
namespace ocm::widgets {

QPixmap cursorPicture(int which);
// The same picture as an image, which any thread may draw.
QImage cursorImage(int which);

} // namespace ocm::widgets
