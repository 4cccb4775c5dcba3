#include "base/resourcetext.h"

#include <QFile>

namespace base {

QString ResourceText(const QString& path)
{
    QFile resource(path);
    if (!resource.open(QIODevice::ReadOnly))
        qFatal("missing the resource %s", qPrintable(path));
    return QString::fromUtf8(resource.readAll());
}

} // namespace base
