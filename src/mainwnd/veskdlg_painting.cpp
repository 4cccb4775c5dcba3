#include "mainwnd/veskdlg.h"

#include "app/texttable.h"
#include "mainwnd/framepainting.h"
#include "skin/memdc.h"

#include <QPainter>
#include <QStyle>

QImage CVeskDlg::DrawFrame(QPainter& dc)
{
    CMemDC2 memDC(&dc, QRect(QPoint(0, 0), size()));
    if (m_bInGame) {
        PaintGameFrame(memDC.Surface(), m_hIcon, TextAppTitle,
                       CaptionTitleFont(style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    } else {
        PaintLobbyFrame(memDC.Surface());
    }
    return memDC.Surface();
}

void CVeskDlg::RepaintFrame()
{
    repaint();
}

QImage CVeskDlg::RenderFrame()
{
    QImage frame(size(), QImage::Format_RGB32);
    QPainter painter(&frame);
    return DrawFrame(painter);
}

void CVeskDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_layered.OnFramePainted(this, DrawFrame(painter));
}
