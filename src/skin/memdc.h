#pragma once

#include <QImage>
#include <QRect>

class QPainter;

// An off-screen surface standing in for a target during one drawing pass: it starts in
// the button-face colour and, unless told otherwise, reaches the target in one copy when
// it is destroyed, so nothing half-drawn ever shows. The surface has the target's device
// pixels and is marked with its device pixel ratio: a painter on it works in the target's
// logical coordinates, the pixel-exact primitives on its device pixels.
class CMemDC2 {
public:
    CMemDC2(QPainter* target, const QRect& rect);
    ~CMemDC2();

    CMemDC2(const CMemDC2&) = delete;
    CMemDC2& operator=(const CMemDC2&) = delete;

    QImage& Surface() { return m_offscreenBitmap; }

    // Cleared by a user that copies the picture itself.
    bool m_bCopyOnDestroy = true;

private:
    QImage m_offscreenBitmap;
    QPainter* m_pTargetDC;
    QRect m_rcTarget;
};
