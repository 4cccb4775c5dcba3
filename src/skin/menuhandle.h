#pragma once

#include <QColor>
#include <QMenu>
#include <QRect>

#include <memory>

// Item flags, with the values that the menu records and the menu resources use.
inline constexpr unsigned MF_STRING = 0x0;
inline constexpr unsigned MF_GRAYED = 0x1;
inline constexpr unsigned MF_DISABLED = 0x2;
inline constexpr unsigned MF_CHECKED = 0x8;
inline constexpr unsigned MF_POPUP = 0x10;
inline constexpr unsigned MF_OWNERDRAW = 0x100;
inline constexpr unsigned MF_BYPOSITION = 0x400;
inline constexpr unsigned MF_SEPARATOR = 0x800;
// The command id that an item opening a sub-menu reports.
inline constexpr unsigned kSubMenuItemId = 0xFFFFFFFFu;

// The measure and draw requests that a menu gets for its owner-drawn items.
inline constexpr unsigned ODT_MENU = 1;
inline constexpr unsigned ODS_SELECTED = 0x1;
inline constexpr unsigned ODS_GRAYED = 0x2;
inline constexpr unsigned ODS_CHECKED = 0x8;
inline constexpr unsigned ODS_DEFAULT = 0x20;

struct MEASUREITEMSTRUCT {
    unsigned CtlType = ODT_MENU;
    unsigned itemID = 0;
    int itemWidth = 0;
    int itemHeight = 0;
};

struct DRAWITEMSTRUCT {
    unsigned CtlType = ODT_MENU;
    unsigned itemID = 0;
    unsigned itemState = 0;
    const QMenu* hwndItem = nullptr;
    QPainter* hDC = nullptr;
    QRect rcItem;
};

// What measures and draws a platform menu's owner-drawn items and fills its panel: the menu
// object the platform menu belongs to.
class OwnerDrawing {
public:
    // Measures the item with the request's id, in whichever menu of the tree holds it.
    virtual void MeasureOwnerDrawnItem(MEASUREITEMSTRUCT* request) = 0;
    virtual void DrawOwnerDrawnItem(DRAWITEMSTRUCT* request) = 0;
    virtual QColor PanelColour() const = 0;

protected:
    ~OwnerDrawing() = default;
};

// The platform menu under a CMenuEx: a QMenu whose items carry a command id and an
// owner-drawn flag. It knows what draws it, so that the menu style can hand that object the
// measure and draw requests of its owner-drawn items.
class PlatformMenu : public QMenu {
public:
    OwnerDrawing* Owner() const { return m_owner; }
    void SetOwner(OwnerDrawing* owner) { m_owner = owner; }
    // The item whose style option was built last: QMenu builds one right before each measure
    // and each draw, and the style's requests do not name the item themselves.
    const QAction* StyledAction() const { return m_styledAction; }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

private:
    OwnerDrawing* m_owner = nullptr;
    mutable const QAction* m_styledAction = nullptr;
};

// What an item stands for: its command id, or with MF_POPUP the sub-menu it opens.
struct MenuItemTarget {
    MenuItemTarget() = default;
    MenuItemTarget(unsigned commandId) : id(commandId) {}
    MenuItemTarget(QMenu* opens) : subMenu(opens) {}

    unsigned id = 0;
    QMenu* subMenu = nullptr;
};

// The handle-style operations that CMenuEx builds on. Positions count from 0.
namespace skin::menuhandle {

// Inserts before the item at position, or appends when position is at or past the end.
bool InsertMenu(QMenu* menu, unsigned position, unsigned flags, MenuItemTarget target,
                const QString& text);
// Replaces the item at position (flags must contain MF_BYPOSITION).
bool ModifyMenu(QMenu* menu, unsigned position, unsigned flags, MenuItemTarget target,
                const QString& text);

int GetMenuItemCount(const QMenu* menu);
// 0 for a separator, kSubMenuItemId for an item that opens a sub-menu.
unsigned GetMenuItemID(const QMenu* menu, int position);
// The item's flags; for an item that opens a sub-menu the low byte holds its flags and the
// high byte the sub-menu's item count.
unsigned GetMenuState(const QMenu* menu, int position);
QString GetMenuString(const QMenu* menu, int position);
QMenu* GetSubMenu(const QMenu* menu, int position);
bool IsOwnerDrawn(const QAction* action);
unsigned ItemId(const QAction* action);
bool SetMenuDefaultItem(QMenu* menu, unsigned item, bool byPosition);

// A menu resource (res/menus/<id>.json): the top-level menu, each sub-menu a child of it.
// Null when there is no such resource or it cannot be read.
std::unique_ptr<PlatformMenu> LoadMenu(unsigned resourceId);

} // namespace skin::menuhandle
