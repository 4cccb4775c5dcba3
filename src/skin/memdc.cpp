#include "skin/memdc.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

CMemDC2::CMemDC2(QPainter* target, const QRect& rect)
    : m_offscreenBitmap(rect.size(), QImage::Format_RGB32), m_pTargetDC(target), m_rcTarget(rect)
{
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
