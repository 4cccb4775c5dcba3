#include "skin/memdc.h"

#include "platform/devicepixels.h"
#include "skin/blit.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

#include <utility>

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
    // On the target's device pixels, one to one: drawn in logical coordinates the copy would
    // take Qt's scaling path, several times slower at a ratio of 2.
    const qreal ratio = m_offscreenBitmap.devicePixelRatio();
    m_pTargetDC->save();
    m_pTargetDC->setCompositionMode(QPainter::CompositionMode_Source);
    m_pTargetDC->scale(1 / ratio, 1 / ratio);
    m_pTargetDC->drawImage(platform::ToDevice(m_rcTarget.topLeft(), ratio),
                           skin::DevicePixels(std::as_const(m_offscreenBitmap)));
    m_pTargetDC->restore();
}
