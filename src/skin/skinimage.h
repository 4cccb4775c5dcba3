#pragma once

#include <QIcon>
#include <QImage>
#include <QPoint>

namespace skin {

// Fills image with the PNG skin picture of that id made for the device pixel ratio (see
// PictureScaleFor; a ratio the skin has no pictures for gets the next larger ones scaled
// down), marked with that ratio so that it lies 1:1 on device pixels. False when image is
// null or there is no PNG picture of that id; true once the picture's bytes were read, even
// if they do not decode (the image then stays empty), so callers test the image before
// drawing it.
bool LoadSkinImage(QImage* image, int id, qreal devicePixelRatio = 1.0);

// Copies the picture 1:1 onto the device pixels of dc from the device pixel under the
// logical point topLeft; opaque pictures are copied, pictures with alpha are blended.
void DrawSkinImage(QImage& dc, const QImage& picture, const QPoint& topLeft);

// The same from a device pixel of dc, for pictures that end flush with the surface's edge.
void DrawSkinImageAtDevicePixel(QImage& dc, const QImage& picture, const QPoint& deviceTopLeft);

// The application icon in every size it ships in.
QIcon LoadAppIcon();

} // namespace skin
