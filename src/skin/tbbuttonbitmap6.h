#pragma once

#include "skin/buttonmouse.h"

#include <QObject>
#include <QPoint>
#include <QRect>

class QImage;
class QWidget;

// The picture push button of the lobby frame, without a widget of its own. The owner
// configures it once, places it at every layout, draws it while painting and feeds it its
// mouse. It never paints by itself: when its look changes it asks the owner to redraw; the
// release after a press is its click.
class CTBButtonBitmap6 : public QObject {
    Q_OBJECT

public:
    void SetOwner(QWidget* owner) { m_pOwnerWnd = owner; }
    // Ids of PNG skin pictures.
    void SetNormalImage(int id) { m_nImageNormal = id; }
    void SetHoverImage(int id) { m_nImageHover = id; }
    void SetPressedImage(int id) { m_nImagePressed = id; }
    void SetDisabledImage(int id) { m_nImageDisabled = id; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    // A checked button shows its pressed picture for good.
    void SetChecked(bool checked) { m_bChecked = checked; }
    void SetVisible(bool visible) { m_bVisible = visible; }

    // Takes effect at the next drawing.
    void SetPosition(int x, int y) { m_ptPos = QPoint(x, y); }

    // Draws the present look opaque into dc, which holds the owner's client area, and
    // records where the button lies.
    void Draw(QImage& dc);
    // Whether a point of the owner's client area lies on the button as last drawn.
    bool HitTest(int x, int y) const { return m_rcButton.contains(x, y); }

    // Acts on the mouse at a point of the owner's client area.
    void FilterMouse(ButtonMouse mouse, QPoint point);
    void PostRedraw();

signals:
    void redrawRequested();
    void clicked();

private:
    int CurrentImage() const;
    void OnMouseMove(QPoint point);
    void OnLButtonDown(QPoint point);
    void OnLButtonUp();

    QRect m_rcButton;
    bool m_bVisible = true;
    int m_nImageNormal = 0;
    int m_nImageHover = 0;
    int m_nImagePressed = 0;
    int m_nImageDisabled = 0;
    QPoint m_ptPos;
    QWidget* m_pOwnerWnd = nullptr;
    bool m_bEnabled = true;
    bool m_bChecked = false;
    bool m_bPressed = false;
    bool m_bHover = false;
};
