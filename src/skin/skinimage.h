#pragma once

#include <QIcon>
#include <QImage>

namespace skin {

// Fills image with the PNG skin picture of that id. False when image is null or there is
// no PNG picture of that id; true once the picture's bytes were read, even if they do not
// decode (the image then stays empty), so callers test the image before drawing it.
bool LoadSkinImage(QImage* image, int id);

// The whole picture into the rectangle of dc, scaled by nearest neighbour when the sizes
// differ; opaque pictures are copied, pictures with alpha are blended.
void DrawSkinImage(QImage& dc, const QImage& image, int x, int y, int width, int height);

// The application icon in every size it ships in.
QIcon LoadAppIcon();

} // namespace skin
