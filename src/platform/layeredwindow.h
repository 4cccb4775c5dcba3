#pragma once

#include <QBitmap>
#include <QImage>
#include <QRegion>
#include <QRgb>

class QWidget;

namespace platform {

// A window that shows the desktop through every frame pixel of the key colour, or one of
// uniform opacity. X11 has no colour-keyed windows, so the key pixels of each painted
// frame become holes in the window's shape: see-through and click-through alike.
class LayeredWindow {
public:
    // A non-zero key selects colour keying; otherwise alphaPercent sets the opacity.
    void MakeLayered(QWidget* window, QRgb key, int alphaPercent);
    // Back to an opaque, unshaped window.
    void RemoveLayering(QWidget* window);

    // Called with every finished frame, the window's device pixels; reshapes the window
    // only when its key pixels moved.
    void OnFramePainted(QWidget* window, const QImage& frame);

    bool IsColourKeyed() const { return m_colourKeyed; }

private:
    bool m_colourKeyed = false;
    QRgb m_key = 0;
    QImage m_lastFrame;
    QImage m_lastKeyMask;
};

// Gives the window the shape of a region of its device pixels. Qt keeps a widget's mask in
// logical pixels, which at a ratio of 1.5 or 2 cannot follow an outline drawn on device
// pixels; so the mask covers the region in logical pixels (Qt paints everything the shape
// shows) and the X server gets the region itself.
void SetWindowShape(QWidget* window, const QRegion& devicePixels);

} // namespace platform
