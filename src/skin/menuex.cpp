/*
 * Builds a menu tree and keeps two lists in step for each menu: the platform menu's actions and a
 * vector of records with text and measured size. Loading copies a source menu item by item through
 * AppendItem and InsertItem, and an item with a sub-menu gets a further CMenuEx. While the menu is
 * shown, its style asks for sizes and painting by item id, and the records answer. Positions in
 * one list index the other, so a change has to reach both.
 */
#include "skin/menuex.h"

#include "skin/menuexstyle.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kItemPadding = 20;
const QColor kSeparatorColour(197, 194, 184);
const QColor kGrayedTextColour(160, 160, 160);
const QColor kCheckMarkColour(40, 90, 160);

// A tick in the middle of the gutter.
void DrawCheckMark(QPainter& dc, const QRect& gutter)
{
    const QPointF centre = QRectF(gutter).center();
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing);
    dc.setPen(QPen(kCheckMarkColour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    dc.drawPolyline(
        QList<QPointF>{centre + QPointF(-4, 0), centre + QPointF(-1, 3), centre + QPointF(4, -3)});
    dc.restore();
}

// Widths are taken in the font that a plain drawing context of a window starts with: the
// stock system font, bold and 16 pixels high, wider than the 12-pixel drawing font, which
// leaves the item text room on its right. The whole text counts, ampersands and tabs included.
int TextWidth(const QString& text)
{
    QFont font = QApplication::font();
    font.setPixelSize(16);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(text);
}

// Tahoma 9 pt as the screen shows it at 96 dots per inch: 12 pixels high.
QFont MenuFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    return font;
}

} // namespace

CMenuEx::CMenuEx()
    : m_crBackground(QApplication::palette().color(QPalette::Base)),
      m_crText(QApplication::palette().color(QPalette::Text))
{
}

CMenuEx::~CMenuEx()
{
    // In a destructor this virtual call reaches this class's version, so an override in a derived
    // class does not run here.
    DestroyContents();
}

bool CMenuEx::LoadFromResource(unsigned resourceId)
{
    return LoadFromHandle(skin::menuhandle::LoadMenu(resourceId));
}

bool CMenuEx::LoadFromHandle(std::unique_ptr<QMenu> source)
{
    if (!source)
        return false;
    // Clears the old records together with the old menu; otherwise the new items would be appended
    // behind stale ones.
    if (m_hMenu)
        DestroyContents();
    m_hMenu = std::make_unique<PlatformMenu>();
    m_hMenu->SetOwner(this);
    // setStyle does not take ownership, so this object keeps the style and reuses it when another
    // menu is loaded.
    if (!m_style)
        m_style = std::make_unique<MenuExStyle>();
    m_hMenu->setStyle(m_style.get());
    // If an item fails, the ones copied before it stay in the menu.
    return CopyItems(source.get());
}

bool CMenuEx::CopyItems(const QMenu* source)
{
    for (int i = 0; i < skin::menuhandle::GetMenuItemCount(source); ++i) {
        const unsigned id = skin::menuhandle::GetMenuItemID(source, i);
        const unsigned state = skin::menuhandle::GetMenuState(source, i);
        const QString text = skin::menuhandle::GetMenuString(source, i);
        bool appended = false;
        // Id 0 means a separator throughout this class, and TrackPopupMenu returns 0 for a
        // dismissed menu, so commands need other ids.
        if (id == 0) {
            appended = AppendItem(MF_SEPARATOR, {}, {});
        } else if (id == kSubMenuItemId) {
            // The high byte of a sub-menu item's state is its item count, not flags.
            const unsigned flags = ((state & 0xff) & ~MF_POPUP) | MF_POPUP;
            // The menu handed over here is destroyed once BuildRecord has copied its items; do not
            // use it afterwards.
            appended = AppendItem(flags, skin::menuhandle::GetSubMenu(source, i), text);
        } else {
            appended = AppendItem(state, id, text);
        }
        if (!appended)
            return false;
    }
    return true;
}

// Starts from a blank record, so a separator keeps id 0 and width 0, which is how measuring and
// drawing recognise it. A command's target comes back unchanged. A sub-menu's target is replaced,
// because the menu passed in is gone once LoadFromHandle returns.
MenuItemTarget CMenuEx::BuildRecord(tagMENUITEM& record, unsigned flags, MenuItemTarget target,
                                    const QString& text) const
{
    record = tagMENUITEM{};
    if (flags & MF_SEPARATOR) {
        record.nHeight = m_nSeparatorHeight;
        return {};
    }
    record.strText = text;
    record.nHeight = 2;
    if (flags & MF_POPUP) {
        auto subMenu = std::make_unique<CMenuEx>();
        // Must come before loading, since InsertItem reads the mode for each item. Sub-menus are
        // owner-drawn even if this menu is not.
        subMenu->SetPopupMode(true);
        subMenu->LoadFromHandle(std::unique_ptr<QMenu>(target.subMenu));
        record.nID = kSubMenuItemId;
        // The extra width depends on the kind: text 60 pixels wide gives 85 here and 70 for a
        // command.
        record.nWidth = TextWidth(text) + 25;
        record.bPopup = true;
        // Taken before subMenu is moved from. The move passes on only ownership, so the pointer
        // stays good for as long as the record keeps the sub-menu.
        QMenu* opens = subMenu->GetSafeHmenu();
        record.pSubMenu = std::move(subMenu);
        return opens;
    }
    record.nID = target.id;
    record.nWidth = TextWidth(text) + 10;
    return target;
}

// Changes the platform menu first and adds the record last, so a failed call leaves the records as
// they were.
bool CMenuEx::InsertItem(unsigned position, unsigned flags, MenuItemTarget target,
                         const QString& text)
{
    if (!(flags & MF_BYPOSITION) || !m_hMenu)
        return false;
    auto record = std::make_unique<tagMENUITEM>();
    const MenuItemTarget platformTarget = BuildRecord(*record, flags, target, text);
    // A position past the end appends: 9 in a menu of 3 items becomes 3.
    const unsigned index = std::min(position, static_cast<unsigned>(GetItemCount()));
    if (!skin::menuhandle::InsertMenu(m_hMenu.get(), index, flags, platformTarget, record->strText))
        return false;
    if (m_bPopupMode) {
        // Owner drawing is switched on in a second step, once the item exists with its text and
        // target. The kind has to be repeated, or a separator or sub-menu item would be modified
        // as a plain command.
        unsigned ownerDrawFlags = MF_BYPOSITION | MF_OWNERDRAW;
        if (flags & MF_SEPARATOR)
            ownerDrawFlags |= MF_SEPARATOR;
        else if (flags & MF_POPUP)
            ownerDrawFlags |= flags | MF_POPUP;
        if (!skin::menuhandle::ModifyMenu(m_hMenu.get(), index, ownerDrawFlags, platformTarget,
                                          record->strText)) {
            // Takes the item out again; left in, it would shift the actions against the records
            // and later positions would name the wrong item.
            m_hMenu->removeAction(m_hMenu->actions().at(static_cast<int>(index)));
            return false;
        }
    }
    // The same index as the platform item, so later records move up along with their actions.
    m_arrItems.insert(m_arrItems.begin() + index, std::move(record));
    return true;
}

bool CMenuEx::AppendItem(unsigned flags, MenuItemTarget target, const QString& text)
{
    return InsertItem(static_cast<unsigned>(GetItemCount()), flags | MF_BYPOSITION, target, text);
}

bool CMenuEx::ModifyItem(unsigned idOrPosition, unsigned flags, MenuItemTarget target,
                         const QString& text)
{
    if (!m_hMenu)
        return false;
    // An id is looked up in this menu's records first and turned into a position. If it is not
    // here, the sub-menu that holds it does the whole change.
    if (!(flags & MF_BYPOSITION)) {
        const auto found =
            std::find_if(m_arrItems.begin(), m_arrItems.end(), [idOrPosition](const auto& record) {
                return record->nID == idOrPosition;
            });
        if (found == m_arrItems.end()) {
            CMenuEx* holder = FindMenuHolding(idOrPosition);
            // The search above reads the records, FindMenuHolding the platform items. Should the
            // two disagree and name this menu, the call would recurse without end.
            return holder && holder != this &&
                   holder->ModifyItem(idOrPosition, flags, target, text);
        }
        idOrPosition = static_cast<unsigned>(found - m_arrItems.begin());
        flags |= MF_BYPOSITION;
    }
    tagMENUITEM* record = GetItem(idOrPosition);
    if (!record)
        return false;
    tagMENUITEM rebuilt;
    // A new sub-menu object takes over the handle it is given, so the platform item must
    // point at the object's own menu.
    const MenuItemTarget platformTarget = BuildRecord(rebuilt, flags, target, text);
    // The old record stays until the platform item has changed. On failure, rebuilt goes away with
    // any new sub-menu it owns.
    if (!skin::menuhandle::ModifyMenu(m_hMenu.get(), idOrPosition, flags, platformTarget, text))
        return false;
    *record = std::move(rebuilt);
    return true;
}

tagMENUITEM* CMenuEx::GetItem(unsigned position) const
{
    return position < m_arrItems.size() ? m_arrItems[position].get() : nullptr;
}

// Searches this menu only and returns the first match, which is why measuring looks for the
// holding menu first.
tagMENUITEM* CMenuEx::FindItem(unsigned id) const
{
    const auto found = std::find_if(m_arrItems.begin(), m_arrItems.end(),
                                    [id](const auto& record) { return record->nID == id; });
    return found != m_arrItems.end() ? found->get() : nullptr;
}

CMenuEx* CMenuEx::GetSubMenuEx(unsigned position) const
{
    const tagMENUITEM* record = GetItem(position);
    return record ? record->pSubMenu.get() : nullptr;
}

// Searches depth first. An item that opens a sub-menu is searched but never matched itself, so its
// own id finds no holder.
CMenuEx* CMenuEx::FindMenuHolding(unsigned id)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (CMenuEx* subMenu = m_arrItems[static_cast<std::size_t>(i)]->pSubMenu.get()) {
            if (CMenuEx* holder = subMenu->FindMenuHolding(id))
                return holder;
        } else if (m_hMenu && skin::menuhandle::GetMenuItemID(m_hMenu.get(), i) == id) {
            return this;
        }
    }
    return nullptr;
}

void CMenuEx::MeasureOwnerDrawnItem(MEASUREITEMSTRUCT* request)
{
    // Items that open a sub-menu have no holder, so this menu measures them itself.
    CMenuEx* holder = FindMenuHolding(request->itemID);
    (holder ? holder : this)->MeasureItem(request);
}

void CMenuEx::MeasureItem(MEASUREITEMSTRUCT* request)
{
    if (request->CtlType != ODT_MENU)
        return;
    const tagMENUITEM* record = FindItem(request->itemID);
    if (!record)
        return;
    request->itemWidth = record->nWidth;
    request->itemHeight = record->nHeight;
    // A command with text 60 pixels wide is recorded as 70 by 2 and measures 90 by 22; a separator
    // stays 0 by 10 by default.
    if (record->nID != 0) {
        request->itemWidth += kItemPadding;
        request->itemHeight += kItemPadding;
    }
}

// Paints in layers: background, gutter strip, selection over both, then the line or the tick and
// text. The painter belongs to the style, so its state is saved and put back.
void CMenuEx::DrawItem(DRAWITEMSTRUCT* request)
{
    if (request->CtlType != ODT_MENU)
        return;
    const tagMENUITEM* record = FindItem(request->itemID);
    if (!record)
        return;
    QPainter& dc = *request->hDC;
    const QRect& r = request->rcItem;
    dc.save();
    dc.fillRect(r, m_crBackground);
    dc.fillRect(QRect(r.left(), r.top(), m_nGutterWidth + 2, r.height()), m_crGutter);
    const bool separator = record->nID == 0;
    if ((request->itemState & ODS_SELECTED) && !separator) {
        // Filling the whole row and then all but its outer pixel leaves a one-pixel frame.
        dc.fillRect(r, m_crSelBorder);
        dc.fillRect(r.adjusted(1, 1, -1, -1), m_crSelFill);
    }
    const int textLeft = r.left() + m_nGutterWidth + 10;
    if (separator) {
        // right() is the last pixel inside: in a row from 0 to 99 with the default gutter, the
        // line starts at 30 and is 70 wide.
        dc.fillRect(QRect(textLeft, r.top() + r.height() / 2 - 1, r.right() + 1 - textLeft, 1),
                    kSeparatorColour);
    } else {
        const QFont font = MenuFont();
        const int textHeight = QFontMetrics(font).height();
        dc.setFont(font);
        if (request->itemState & ODS_CHECKED)
            DrawCheckMark(dc, QRect(r.left(), r.top(), m_nGutterWidth + 2, r.height()));
        dc.setPen(request->itemState & ODS_GRAYED ? kGrayedTextColour : m_crText);
        // Starts the text lower by half the spare height: 4 pixels for a 14-pixel font in a
        // 22-pixel row. An ampersand underlines the next letter instead of being shown.
        dc.drawText(QRect(QPoint(textLeft, r.top() + (r.height() - textHeight) / 2),
                          QPoint(r.right(), r.bottom())),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextExpandTabs,
                    record->strText);
    }
    dc.restore();
}

// Empties the tree from the leaves up, then drops the records and lastly the platform menu. A
// second call finds nothing and returns false.
bool CMenuEx::DestroyContents()
{
    for (const auto& record : m_arrItems) {
        if (record->bPopup && record->pSubMenu) {
            record->pSubMenu->DestroyContents();
            record->pSubMenu.reset();
        }
    }
    m_arrItems.clear();
    if (!m_hMenu)
        return false;
    m_hMenu.reset();
    return true;
}

unsigned CMenuEx::TrackPopupMenu(int x, int y, QWidget* owner)
{
    if (!m_hMenu)
        return 0;
    QMetaObject::Connection closeWithOwner;
    // exec() runs its own event loop, in which the owner can be destroyed; closing the menu then
    // ends the wait.
    if (owner)
        closeWithOwner = QObject::connect(owner, &QObject::destroyed, m_hMenu.get(), &QMenu::close);
    const QAction* chosen = m_hMenu->exec(QPoint(x, y));
    // The menu can be shown again, so a connection left in place would pile up with each call.
    // Without an owner there is none, and this does nothing.
    QObject::disconnect(closeWithOwner);
    return chosen ? skin::menuhandle::ItemId(chosen) : 0;
}
