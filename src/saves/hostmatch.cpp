/*
 * Compares a name with a host from the end.
 */
#include "saves/hostmatch.h"

namespace saves {

bool NamesHost(QStringView name, QStringView host)
{
    if (host.isEmpty())
        return false;
    const QStringView bare = name.startsWith(u'#') ? name.mid(1) : name;
    if (!bare.endsWith(host, Qt::CaseInsensitive))
        return false;
    const qsizetype rest = bare.size() - host.size();
    // For host "b.c", "a.b.c" leaves 2 with a dot at index 1; "ab.c" leaves 1, an "a".
    return rest == 0 || bare.at(rest - 1) == u'.';
}

} // namespace saves
