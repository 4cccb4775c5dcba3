#include "platform/layeredwindow.h"

#include <QWidget>

namespace platform {

void LayeredWindow::MakeLayered(QWidget* window, QRgb key, int alphaPercent)
{
    if ((key & 0xffffffu) != 0) {
        m_colourKeyed = true;
        m_key = key;
        m_lastFrame = QImage();
        m_lastKeyMask = QImage();
        window->setWindowOpacity(1.0);
        return;
    }
    RemoveLayering(window);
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
    const QImage keyMask = frame.createMaskFromColor(m_key | 0xff000000u, Qt::MaskInColor);
    if (keyMask == m_lastKeyMask)
        return;
    m_lastKeyMask = keyMask;
    window->setMask(QBitmap::fromImage(keyMask));
}

} // namespace platform
