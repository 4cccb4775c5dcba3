// The menu resource is a JSON file the client is built with; a damaged one must not bring
// the client down.
#include "skin/menuresource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(const std::vector<skin::MenuResourceItem>& items)
{
    for (const skin::MenuResourceItem& item : items) {
        // Only an item that opens a sub-menu has items, and only a command has an id.
        if ((item.kind != skin::MenuResourceItem::Kind::SubMenu && !item.items.empty()) ||
            (item.kind != skin::MenuResourceItem::Kind::Command && item.id != 0))
            std::abort();
        Check(item.items);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto items = skin::ReadMenuResource(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (items)
        Check(*items);
    return 0;
}
