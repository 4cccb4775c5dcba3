/*
 * Makes a window see-through, either by uniform opacity or by cutting the key-coloured pixels of
 * each painted frame out of its shape. MakeLayered picks the mode, and in keyed mode the shape
 * follows with the next frame. Two cached images keep unchanged frames and unchanged outlines from
 * reaching the window system.
 */
#include "platform/layeredwindow.h"

#include "platform/devicepixels.h"
#include "platform/platformlog.h"
#include "platform/x11connection.h"

#include <QWidget>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <vector>

namespace platform {

namespace {

// X11 rectangles hold 16-bit values, so the region must lie within -32768 to 32767.
std::vector<xcb_rectangle_t> XcbRectangles(const QRegion& region)
{
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(static_cast<std::size_t>(region.rectCount()));
    for (const QRect& rect : region) {
        rectangles.push_back({static_cast<int16_t>(rect.x()), static_cast<int16_t>(rect.y()),
                              static_cast<uint16_t>(rect.width()),
                              static_cast<uint16_t>(rect.height())});
    }
    return rectangles;
}

void SetX11BoundingShape(QWidget* window, const QRegion& devicePixels)
{
    xcb_connection_t* connection = ApplicationConnection();
    if (connection == nullptr)
        return;
    const std::vector<xcb_rectangle_t> rectangles = XcbRectangles(devicePixels);
    const xcb_void_cookie_t cookie = xcb_shape_rectangles_checked(
        connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
        static_cast<xcb_window_t>(window->winId()), 0, 0, static_cast<uint32_t>(rectangles.size()),
        rectangles.data());
    // Waits for the server's reply, so each call costs a round trip. The error is allocated by xcb
    // and is the caller's to free.
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
        qCWarning(lcPlatform) << "the X server refused the window's shape, error"
                              << error->error_code;
        free(error);
    }
}

} // namespace

void LayeredWindow::MakeLayered(QWidget* window, QRgb key, int alphaPercent)
{
    // The alpha byte is ignored, so opaque black, 0xff000000, counts as no key.
    if ((key & 0xffffffu) != 0) {
        m_colourKeyed = true;
        m_key = key;
        // Forgetting the last frame makes the next one reshape the window even if it looks the
        // same, as the key may differ.
        m_lastFrame = QImage();
        m_lastKeyMask = QImage();
        window->setWindowOpacity(1.0);
        return;
    }
    RemoveLayering(window);
    // Rounded down to one of 255 steps: 50 percent gives 127, an opacity of about 0.498.
    window->setWindowOpacity((alphaPercent * 255 / 100) / 255.0);
}

void LayeredWindow::RemoveLayering(QWidget* window)
{
    m_colourKeyed = false;
    m_lastFrame = QImage();
    m_lastKeyMask = QImage();
    window->clearMask();
    window->setWindowOpacity(1.0);
}

void LayeredWindow::OnFramePainted(QWidget* window, const QImage& frame)
{
    if (!m_colourKeyed || frame == m_lastFrame)
        return;
    m_lastFrame = frame;
    // Frame pixels are compared with their alpha, so the key is made opaque to match.
    QImage keyMask = frame.createMaskFromColor(m_key | 0xff000000u, Qt::MaskInColor);
    // Its pixels are the frame's device pixels, whatever ratio the frame is marked with.
    keyMask.setDevicePixelRatio(1.0);
    if (keyMask == m_lastKeyMask)
        return;
    m_lastKeyMask = keyMask;
    SetWindowShape(window, QRegion(QBitmap::fromImage(keyMask)));
}

void SetWindowShape(QWidget* window, const QRegion& devicePixels)
{
    const qreal ratio = window->devicePixelRatio();
    window->setMask(LogicalCover(devicePixels, ratio));
    // Must follow setMask, which sets the coarser shape itself. At a ratio of 1.5, logical pixel 2
    // spans device pixels 3 to 4.5, so an edge at 4 needs this second request.
    if (ratio != 1.0)
        SetX11BoundingShape(window, devicePixels);
}

} // namespace platform
