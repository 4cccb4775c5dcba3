/*
 * Turns the JSON bytes of a menu resource into a tree of items, recursing into nested arrays. Only
 * the outermost value is checked strictly.
 */
#include "skin/menuresource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace skin {

namespace {

std::vector<MenuResourceItem> ReadItems(const QJsonArray& array)
{
    std::vector<MenuResourceItem> items;
    // An entry that is not an object reads as an empty one and so becomes a command with id 0 and
    // no text.
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        MenuResourceItem item;
        item.text = object.value(QStringLiteral("text")).toString();
        // Tested first, so a separator wins even if the entry also has items.
        if (object.value(QStringLiteral("separator")).toBool()) {
            item.kind = MenuResourceItem::Kind::Separator;
        } else if (object.contains(QStringLiteral("items"))) {
            item.kind = MenuResourceItem::Kind::SubMenu;
            item.items = ReadItems(object.value(QStringLiteral("items")).toArray());
        } else {
            item.id = static_cast<unsigned>(object.value(QStringLiteral("id")).toInteger());
        }
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

std::optional<std::vector<MenuResourceItem>> ReadMenuResource(const QByteArray& json)
{
    // Malformed JSON gives a null document, which is not an array either.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isArray())
        return std::nullopt;
    return ReadItems(document.array());
}

} // namespace skin
