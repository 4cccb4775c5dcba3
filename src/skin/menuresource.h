#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace skin {

// One item of a menu resource (res/menus/<id>.json), a JSON array of items: {"id": n} for a
// command (with "text" when the menu's owner does not name it), {"separator": true}, or
// {"text": "..", "items": [...]} for an item that opens a sub-menu.
struct MenuResourceItem {
    enum class Kind { Command, Separator, SubMenu };
    Kind kind = Kind::Command;
    QString text;
    unsigned id = 0;
    std::vector<MenuResourceItem> items;
};

// The items the bytes of a menu resource describe; nothing when they are not a JSON array.
std::optional<std::vector<MenuResourceItem>> ReadMenuResource(const QByteArray& json);

} // namespace skin
