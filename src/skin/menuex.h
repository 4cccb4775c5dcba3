#pragma once

#include "skin/menuexstyle.h"
#include "skin/menuhandle.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QWidget;

inline constexpr unsigned IDR_POPUP_MENU = 171;
inline constexpr unsigned ID_CMD_REFRESH = 32771;
inline constexpr unsigned ID_CMD_HIDE_RESTORE = 32772;
inline constexpr unsigned ID_CMD_EXIT = 32773;
inline constexpr unsigned ID_CMD_CLEAR_CACHE = 32774;
inline constexpr unsigned ID_CMD_MUTE = 32775;
inline constexpr unsigned ID_CMD_SCREENSHOT = 32776;
inline constexpr unsigned ID_CMD_FULLSCREEN = 32777;
inline constexpr unsigned ID_CMD_ZOOM_IN = 32778;
inline constexpr unsigned ID_CMD_ZOOM_OUT = 32779;
inline constexpr unsigned ID_CMD_ZOOM_RESET = 32780;
inline constexpr unsigned ID_CMD_NEW_ACCOUNT = 32781;
inline constexpr unsigned ID_CMD_SAVE_MANAGER = 32782;
inline constexpr unsigned ID_CMD_HOTKEYS = 32783;

class CMenuEx;

// One item of a CMenuEx: its text and the size measured when it was built.
struct tagMENUITEM {
    QString strText;
    unsigned nID = 0;
    int nWidth = 0;
    int nHeight = 0;
    bool bPopup = false;
    std::unique_ptr<CMenuEx> pSubMenu;
};

// A menu whose items it measures and draws itself, in a flat light style. It keeps one record
// per item beside the platform menu, in position order; an item that opens a sub-menu owns a
// further CMenuEx, so a loaded menu is a tree.
class CMenuEx : public OwnerDrawing {
public:
    CMenuEx();
    virtual ~CMenuEx();

    CMenuEx(const CMenuEx&) = delete;
    CMenuEx& operator=(const CMenuEx&) = delete;

    // On: the items are owner-drawn. Call before loading.
    void SetPopupMode(bool on) { m_bPopupMode = on; }

    bool LoadFromResource(unsigned resourceId);
    // Builds the menu from source, which is destroyed afterwards.
    bool LoadFromHandle(std::unique_ptr<QMenu> source);
    bool CopyItems(const QMenu* source);
    // A sub-menu item's target is a menu that the new item takes over.
    bool InsertItem(unsigned position, unsigned flags, MenuItemTarget target, const QString& text);
    bool AppendItem(unsigned flags, MenuItemTarget target, const QString& text);
    // By command id unless flags contain MF_BYPOSITION; an id held only by a sub-menu
    // changes that sub-menu.
    bool ModifyItem(unsigned idOrPosition, unsigned flags, MenuItemTarget target,
                    const QString& text);

    int GetItemCount() const { return static_cast<int>(m_arrItems.size()); }
    tagMENUITEM* GetItem(unsigned position) const;
    tagMENUITEM* FindItem(unsigned id) const;
    CMenuEx* GetSubMenuEx(unsigned position) const;
    CMenuEx* FindMenuHolding(unsigned id);

    virtual void MeasureItem(MEASUREITEMSTRUCT* request);
    virtual void DrawItem(DRAWITEMSTRUCT* request);
    // Frees every record and sub-menu and destroys the menu; false when there was none.
    virtual bool DestroyContents();

    QMenu* GetSafeHmenu() const { return m_hMenu.get(); }
    // Shows the menu with its top-left corner at the screen point until the user picks an
    // item or dismisses it; the chosen command id, 0 when dismissed. The menu closes when
    // owner goes away meanwhile.
    unsigned TrackPopupMenu(int x, int y, QWidget* owner);

    // What its platform menus' style asks of it.
    void MeasureOwnerDrawnItem(MEASUREITEMSTRUCT* request) override;
    void DrawOwnerDrawnItem(DRAWITEMSTRUCT* request) override { DrawItem(request); }
    QColor PanelColour() const override { return m_crBackground; }

    bool m_bPopupMode = false;
    int m_nSeparatorHeight = 10;
    QColor m_crBackground;
    QColor m_crText;
    QColor m_crGutter{236, 233, 216};
    QColor m_crSelBorder{49, 106, 197};
    QColor m_crSelFill{200, 220, 253};
    int m_nGutterWidth = 20;
    std::vector<std::unique_ptr<tagMENUITEM>> m_arrItems;

private:
    // Fills record for the kind that flags name; for a sub-menu item it builds the sub-menu
    // object from target's menu and returns the menu the platform item must open.
    MenuItemTarget BuildRecord(tagMENUITEM& record, unsigned flags, MenuItemTarget target,
                               const QString& text) const;

    // Declared first so it outlives the menu that draws with it.
    std::unique_ptr<MenuExStyle> m_style;
    std::unique_ptr<PlatformMenu> m_hMenu;
};
