#include "cleaner/removalwalks.h"

#include "saves/hostfolders.h"

namespace cleaner {

Q_LOGGING_CATEGORY(lcRemoval, "vesk.cleaner")

using platform::EntryKind;
using platform::OpenFolder;

platform::TreeRemoval CleanerRemoval(platform::KeepFile keeps)
{
    return platform::TreeRemoval(lcRemoval(), std::move(keeps));
}

void DeleteHostFolders(const QByteArray& root, const QString& host, const platform::KeepFile& keeps)
{
    const platform::TreeRemoval removal = CleanerRemoval(keeps);
    saves::ForEachHostEntry(
        root, host,
        [&](OpenFolder& parent, const char* name, EntryKind kind, const QByteArray& relative) {
            if (kind == EntryKind::Folder || platform::PointsToFolder(parent, name))
                removal.RemoveEntry(parent, name, kind,
                                    platform::ChildPath(root, relative.constData()), relative);
        });
}

} // namespace cleaner
