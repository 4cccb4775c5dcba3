/*
 * Draws the skin frame and its buttons for the current mode. DrawFrame does the work for both
 * users: paintEvent, which draws on the window, and RenderFrame, which gives a frame before the
 * window is shown. In both cases the finished image goes on to the layering.
 */
#include "mainwnd/veskdlg.h"

#include "base/texttable.h"
#include "mainwnd/framepainting.h"
#include "skin/memdc.h"

#include <QPainter>
#include <QStyle>

QImage CVeskDlg::DrawFrame(QPainter& dc)
{
    CMemDC2 memDC(&dc, QRect(QPoint(0, 0), size()));
    QImage& surface = memDC.Surface();
    if (m_bInGame) {
        mainwnd::PaintGameFrame(
            surface, m_hIcon, WithAccount(TextAppTitle),
            mainwnd::CaptionTitleFont(style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
        m_btnMenu.Draw(surface);
        m_btnSysGroup.Draw(surface);
        m_btnLinkGroup.Draw(surface);
    } else if (mainwnd::PaintLobbyFrame(surface)) {
        // The lobby buttons are drawn only if the frame behind them was painted.
        for (CTBButtonBitmap6* button : {&m_btnOfficial, &m_btnRecharge, &m_btnService, &m_btnForum,
                                         &m_btnClose, &m_btnMinimize})
            button->Draw(surface);
    }
    return memDC.Surface();
}

void CVeskDlg::RepaintFrame()
{
    // Unlike update(), this paints before it returns.
    repaint();
}

QImage CVeskDlg::RenderFrame()
{
    QImage frame(size(), QImage::Format_RGB32);
    QPainter painter(&frame);
    // The local image only gives DrawFrame a target; the result is the surface it returns.
    return DrawFrame(painter);
}

void CVeskDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_layered.OnFramePainted(this, DrawFrame(painter));
}
