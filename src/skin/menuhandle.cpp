/*
 * Builds menus and answers questions about them through calls that name an item by position and
 * describe it with a flag word. ApplyItem turns flags, id and text into QAction settings plus
 * dynamic properties, for insertion and replacement alike, and the getters read the same
 * properties back. LoadMenu parses a resource and feeds its items through InsertMenu, so loaded
 * and hand-built items carry the same data.
 */
#include "skin/menuhandle.h"

#include "skin/menuresource.h"

#include <QFile>

#include <algorithm>

namespace {

const char* const kIdProperty = "vesk.menuItemId";
const char* const kStateProperty = "vesk.menuItemState";
const char* const kOwnerDrawnProperty = "vesk.menuItemOwnerDrawn";
constexpr unsigned kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED;

// Positions arrive signed and unsigned; any value outside the menu names no item.
QAction* ActionAt(const QMenu* menu, long long position)
{
    // The wide signed parameter keeps both kinds of caller intact: -1 stays negative, and ~0u
    // arrives as 4294967295, past the end of the menu. Both give null.
    const QList<QAction*> actions = menu->actions();
    return position >= 0 && position < actions.size() ? actions.at(position) : nullptr;
}

// Gives the action everything that flags, id and text say; false for a sub-menu item
// without a sub-menu.
bool ApplyItem(QAction* action, unsigned flags, MenuItemTarget target, const QString& text)
{
    QMenu* subMenu = nullptr;
    unsigned id = target.id;
    if (flags & MF_SEPARATOR) {
        id = 0;
    } else if (flags & MF_POPUP) {
        subMenu = target.subMenu;
        // Refused before the action is touched, so a failed ModifyMenu leaves the old item as it
        // was.
        if (!subMenu)
            return false;
        id = kSubMenuItemId;
    }
    action->setSeparator(flags & MF_SEPARATOR);
    // Null for everything but a sub-menu item, which also detaches the sub-menu when an item is
    // modified into a command or separator.
    action->setMenu(subMenu);
    action->setText(flags & MF_SEPARATOR ? QString() : text);
    action->setProperty(kIdProperty, id);
    // Grayed and disabled both end up as a disabled action, so the exact bits are kept here for
    // GetMenuState to return.
    action->setProperty(kStateProperty, flags & kStateFlags);
    action->setProperty(kOwnerDrawnProperty, bool(flags & MF_OWNERDRAW));
    action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    // Checkable has to come first, because an action that is not checkable does not show as
    // checked.
    action->setCheckable(flags & MF_CHECKED);
    action->setChecked(flags & MF_CHECKED);
    return true;
}

// Fills menu in resource order, recursing for sub-menus, and stops at the first item that fails.
// Items added before that stay in place, so the caller has to discard the whole tree.
bool AppendResourceItems(QMenu* top, QMenu* menu,
                         const std::vector<skin::MenuResourceItem>& items)
{
    using Kind = skin::MenuResourceItem::Kind;
    for (const skin::MenuResourceItem& item : items) {
        bool appended = false;
        if (item.kind == Kind::Separator) {
            appended = skin::menuhandle::InsertMenu(menu, ~0u, MF_SEPARATOR, {}, {});
        } else if (item.kind == Kind::SubMenu) {
            // The window flags are passed on when the parent is set, since setParent without them
            // would clear the popup window type and make the sub-menu an embedded child widget.
            auto* subMenu = new PlatformMenu;
            // The top-level menu owns every sub-menu, so destroying it destroys them all.
            subMenu->setParent(top, subMenu->windowFlags());
            appended = AppendResourceItems(top, subMenu, item.items) &&
                       skin::menuhandle::InsertMenu(menu, ~0u, MF_POPUP, subMenu, item.text);
        } else {
            appended = skin::menuhandle::InsertMenu(menu, ~0u, MF_STRING, item.id, item.text);
        }
        if (!appended)
            return false;
    }
    return true;
}

} // namespace

void PlatformMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    m_styledAction = action;
}

namespace skin::menuhandle {

bool InsertMenu(QMenu* menu, unsigned position, unsigned flags, MenuItemTarget target,
                const QString& text)
{
    // The menu is the action's parent and deletes it later; an action that is refused is deleted
    // here, before it was ever inserted.
    auto* action = new QAction(menu);
    if (!ApplyItem(action, flags, target, text)) {
        delete action;
        return false;
    }
    // A null action makes insertAction append, which is how a position of ~0u adds at the end.
    menu->insertAction(ActionAt(menu, position), action);
    return true;
}

bool ModifyMenu(QMenu* menu, unsigned position, unsigned flags, MenuItemTarget target,
                const QString& text)
{
    QAction* action = ActionAt(menu, position);
    return (flags & MF_BYPOSITION) && action && ApplyItem(action, flags, target, text);
}

int GetMenuItemCount(const QMenu* menu)
{
    return static_cast<int>(menu->actions().size());
}

// A position outside the menu also gives 0, so 0 alone does not prove that a separator is there.
unsigned GetMenuItemID(const QMenu* menu, int position)
{
    const QAction* action = ActionAt(menu, position);
    return action ? ItemId(action) : 0;
}

unsigned GetMenuState(const QMenu* menu, int position)
{
    const QAction* action = ActionAt(menu, position);
    // Zero is the valid state of a plain enabled item, so a missing one is reported with all bits
    // set.
    if (!action)
        return ~0u;
    unsigned state = action->property(kStateProperty).toUInt();
    if (action->isSeparator())
        state |= MF_SEPARATOR;
    if (IsOwnerDrawn(action))
        state |= MF_OWNERDRAW;
    // Masking to the low byte keeps MF_OWNERDRAW (0x100) and higher flags out of the count. A
    // grayed item opening a sub-menu of 3 items gives 0x300 | 0x1 | 0x10 = 0x311.
    if (const QMenu* subMenu = action->menu())
        return (static_cast<unsigned>(GetMenuItemCount(subMenu)) << 8) | (state & 0xff) | MF_POPUP;
    return state;
}

QString GetMenuString(const QMenu* menu, int position)
{
    const QAction* action = ActionAt(menu, position);
    return action ? action->text() : QString();
}

QMenu* GetSubMenu(const QMenu* menu, int position)
{
    const QAction* action = ActionAt(menu, position);
    return action ? action->menu() : nullptr;
}

bool IsOwnerDrawn(const QAction* action)
{
    return action->property(kOwnerDrawnProperty).toBool();
}

// An action that never went through ApplyItem lacks the property and reads as 0.
unsigned ItemId(const QAction* action)
{
    return action->property(kIdProperty).toUInt();
}

// Ids are looked up in this menu only, not in its sub-menus, and the first match wins. When
// nothing is found the present default stays.
bool SetMenuDefaultItem(QMenu* menu, unsigned item, bool byPosition)
{
    QAction* found = nullptr;
    const QList<QAction*> actions = menu->actions();
    if (byPosition) {
        found = ActionAt(menu, item);
    } else {
        const auto match = std::find_if(actions.begin(), actions.end(),
                                        [item](const QAction* a) { return ItemId(a) == item; });
        found = match != actions.end() ? *match : nullptr;
    }
    if (!found)
        return false;
    menu->setDefaultAction(found);
    return true;
}

std::unique_ptr<PlatformMenu> LoadMenu(unsigned resourceId)
{
    QFile file(QStringLiteral(":/menus/%1.json").arg(resourceId));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const auto items = skin::ReadMenuResource(file.readAll());
    if (!items)
        return nullptr;
    auto menu = std::make_unique<PlatformMenu>();
    // On failure the unique_ptr destroys the top menu, and with it the sub-menus already parented
    // to it.
    if (!AppendResourceItems(menu.get(), menu.get(), *items))
        return nullptr;
    return menu;
}

} // namespace skin::menuhandle
