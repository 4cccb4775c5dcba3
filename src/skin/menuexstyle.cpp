/*
 * Lets a menu's owner size and paint its items from inside Qt's style calls. The overrides act
 * only on a PlatformMenu, and for items only on owner-drawn ones; the rest goes to the base style.
 * An item's data is packed into a request that the owner answers or paints from, while panel and
 * border are painted here.
 */
#include "skin/menuexstyle.h"

#include "skin/menuhandle.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

const QColor kMenuBorder(172, 168, 153);

// The owner-drawn item that the menu is styling now, with the menu object it belongs to.
struct StyledItem {
    const PlatformMenu* menu = nullptr;
    OwnerDrawing* owner = nullptr;
    const QAction* action = nullptr;
};

// Qt's style option does not name the action, so it comes from the menu, which knows the item it
// is styling. An empty result, for another widget, a menu without owner or an ordinary item, sends
// the caller to the base style.
StyledItem OwnerDrawnItem(const QWidget* widget)
{
    const auto* menu = dynamic_cast<const PlatformMenu*>(widget);
    if (!menu || !menu->Owner() || !menu->StyledAction() ||
        !skin::menuhandle::IsOwnerDrawn(menu->StyledAction()))
        return {};
    return {menu, menu->Owner(), menu->StyledAction()};
}

QColor PanelColour(const QWidget* widget, const QStyleOption* option)
{
    const auto* menu = dynamic_cast<const PlatformMenu*>(widget);
    return menu && menu->Owner() ? menu->Owner()->PanelColour()
                                 : option->palette.color(QPalette::Base);
}

} // namespace

QSize MenuExStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                    const QSize& size, const QWidget* widget) const
{
    const StyledItem item = type == CT_MenuItem ? OwnerDrawnItem(widget) : StyledItem{};
    if (!item.owner)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    // The control type keeps its default; CMenuEx answers only requests marked ODT_MENU.
    MEASUREITEMSTRUCT request;
    request.itemID = skin::menuhandle::ItemId(item.action);
    item.owner->MeasureOwnerDrawnItem(&request);
    // A menu stretches every item to its widest one, but leaves out an item without width;
    // a separator measures 0 wide and must still take its height.
    return {std::max(request.itemWidth, 1), request.itemHeight};
}

void MenuExStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    // Space not covered by items gets the owner's panel colour, or it would stand out from the
    // rows.
    if (element == CE_MenuEmptyArea && dynamic_cast<const PlatformMenu*>(widget)) {
        painter->fillRect(option->rect, PanelColour(widget, option));
        return;
    }
    const StyledItem item = element == CE_MenuItem ? OwnerDrawnItem(widget) : StyledItem{};
    if (!item.owner) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    DRAWITEMSTRUCT request;
    request.itemID = skin::menuhandle::ItemId(item.action);
    // The bits are independent: an item that is highlighted, checked and disabled carries all
    // three.
    if (option->state & State_Selected)
        request.itemState |= ODS_SELECTED;
    if (item.menu->defaultAction() == item.action)
        request.itemState |= ODS_DEFAULT;
    if (item.action->isChecked())
        request.itemState |= ODS_CHECKED;
    if (!item.action->isEnabled())
        request.itemState |= ODS_GRAYED;
    request.hwndItem = item.menu;
    request.hDC = painter;
    request.rcItem = option->rect;
    item.owner->DrawOwnerDrawnItem(&request);
}

// The panel is filled and then bordered; the frame gets the border alone, so it does not paint
// over what is already there.
void MenuExStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const
{
    if (!dynamic_cast<const PlatformMenu*>(widget) ||
        (element != PE_PanelMenu && element != PE_FrameMenu)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (element == PE_PanelMenu)
        painter->fillRect(option->rect, PanelColour(widget, option));
    const QRect& r = option->rect;
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), kMenuBorder);
    // bottom() and right() are the last row and column inside the rectangle, so these strips are
    // not cut off.
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kMenuBorder);
    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), kMenuBorder);
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), kMenuBorder);
}

int MenuExStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const
{
    // One pixel of panel width leaves room for the border that drawPrimitive paints. Without
    // margins the rows reach that border, so gutter and highlight show no gap.
    if (dynamic_cast<const PlatformMenu*>(widget)) {
        switch (metric) {
        case PM_MenuPanelWidth:
            return 1;
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            return 0;
        default:
            break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}
