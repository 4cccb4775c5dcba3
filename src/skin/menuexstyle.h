#pragma once

#include <QProxyStyle>

// The style a CMenuEx gives its platform menus: an owner-drawn item is measured and drawn by
// what the menu belongs to (its OwnerDrawing); the rest of the menu is a flat panel in that
// menu's panel colour with a thin grey border. Everything else goes to the application style.
class MenuExStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
};
