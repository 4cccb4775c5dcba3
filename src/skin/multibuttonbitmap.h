#pragma once

#include "skin/buttonmouse.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>

#include <array>

class QImage;
class QWidget;

// A strip of picture buttons ("parts") side by side, cut as vertical slices from one set of
// pictures, without a widget of its own. The owner configures it once, places it at every
// layout, draws it while painting and feeds it its mouse; a click reports the index of the
// part pressed.
class CMultiButtonBitmap : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxParts = 10;

    // A key colour of 0 means none: the pictures are then copied opaque.
    void SetTransparentColor(QRgb colour) { m_crTransparent = colour; }
    // Ids of bitmap skin pictures or, where the skin has no bitmap of that id, of PNG ones.
    void SetNormalImage(int id) { m_nImageNormal = id; }
    void SetHoverImage(int id) { m_nImageHover = id; }
    void SetPressedImage(int id) { m_nImagePressed = id; }
    void SetDisabledImage(int id) { m_nImageDisabled = id; }
    void SetOwner(QWidget* owner) { m_pOwnerWnd = owner; }
    // Widths of the parts, left to right; any beyond kMaxParts are dropped.
    void SetPartWidths(const QList<int>& widths);
    // No strip of the client disables a part or holds one down today; the drawing and the
    // mouse handling honour both states all the same.
    void SetPartEnabled(int part, bool enabled);
    void SetPartChecked(int part, bool checked);
    void SetVisible(bool visible) { m_bVisible = visible; }

    // Caption drawn in white over part 0.
    void SetText(const QString& text) { m_strText = text; }
    void SetPosition(int x, int y) { m_ptPos = QPoint(x, y); }

    // Draws the strip into dc, which holds the owner's client area, and records its bounds.
    void Draw(QImage& dc);
    // Shows the strip's present look on the owner at once.
    void Redraw();

    // The part under a point of the owner's client area, or -1.
    int HitTestPart(int x, int y) const;
    bool HitTestAny(int x, int y) const;
    QRect GetBounds() const { return m_rcBounds; }
    // Hot while the mouse is over the strip.
    void SetHot(bool hot) { m_bHot = hot; }
    bool IsHot() const { return m_bHot; }

    // Acts on the mouse at a point of the owner's client area.
    void FilterMouse(ButtonMouse mouse, QPoint point);

signals:
    void partClicked(int part);

private:
    enum Look { kNormal, kHover, kPressed, kDisabled, kLookCount };

    Look PartLook(int part) const;
    void DrawSlice(QImage& dc, const QImage& picture, int x, int width) const;
    void DrawCaption(QImage& dc, const QRect& rect) const;
    void OnMouseMove(QPoint point);
    void OnLButtonDown(QPoint point);
    void OnLButtonUp(QPoint point);

    QRect m_rcBounds;
    bool m_bVisible = true;
    std::array<int, kMaxParts> m_anPartWidth{};
    int m_nPartCount = 0;
    int m_nImageNormal = 0;
    int m_nImageHover = 0;
    int m_nImagePressed = 0;
    int m_nImageDisabled = 0;
    bool m_bHot = false;
    QPoint m_ptPos;
    QWidget* m_pOwnerWnd = nullptr;
    bool m_bPressed = false;
    bool m_bHover = false;
    QRgb m_crTransparent = 0;
    std::array<bool, kMaxParts> m_abPartEnabled{true, true, true, true, true,
                                                true, true, true, true, true};
    std::array<bool, kMaxParts> m_abPartChecked{};
    int m_nPressedPart = 0;
    int m_nHoverPart = -1;
    QString m_strText;
};
