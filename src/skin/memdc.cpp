#include "skin/memdc.h"

#include "platform/devicepixels.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

namespace {

qreal TargetRatio(const QPainter* target)
{
    return target != nullptr && target->device() != nullptr ? target->device()->devicePixelRatio()
                                                            : 1.0;
}

} // namespace

CMemDC2::CMemDC2(QPainter* target, const QRect& rect)
    : m_offscreenBitmap(platform::ToDevice(rect.size(), TargetRatio(target)), QImage::Format_RGB32),
      m_pTargetDC(target), m_rcTarget(rect)
{
    m_offscreenBitmap.setDevicePixelRatio(TargetRatio(target));
    m_offscreenBitmap.fill(QGuiApplication::palette().color(QPalette::Button));
}

CMemDC2::~CMemDC2()
{
    if (!m_bCopyOnDestroy || m_pTargetDC == nullptr)
        return;
    const QPainter::CompositionMode previous = m_pTargetDC->compositionMode();
    m_pTargetDC->setCompositionMode(QPainter::CompositionMode_Source);
    m_pTargetDC->drawImage(m_rcTarget.topLeft(), m_offscreenBitmap);
    m_pTargetDC->setCompositionMode(previous);
}
