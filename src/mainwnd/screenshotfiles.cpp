#include "mainwnd/screenshotfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>

namespace mainwnd {
namespace {

// Far more pictures than one second can hold; past it something else fills the folder.
constexpr int kMaxAttempts = 1000;

} // namespace

QString ScreenshotFolder(const QString& picturesFolder, const QString& gameName)
{
    return QDir(picturesFolder).filePath(gameName);
}

QString ScreenshotFileName(const QDateTime& when, int attempt)
{
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    if (attempt <= 1)
        return stamp + QStringLiteral(".png");
    return QStringLiteral("%1_%2.png").arg(stamp).arg(attempt);
}

QString SaveScreenshot(const QImage& picture, const QString& folder, const QDateTime& when,
                       QString& error)
{
    if (picture.isNull()) {
        error = QStringLiteral("nothing was captured");
        return {};
    }
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("the folder cannot be created");
        return {};
    }
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        QFile file(QDir(folder).filePath(ScreenshotFileName(when, attempt)));
        // NewOnly refuses a name that is taken, even by a file that appeared a moment ago.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            error = file.errorString();
            return {};
        }
        if (!picture.save(&file, "PNG")) {
            error = QStringLiteral("the picture could not be written: ") + file.errorString();
            file.remove();
            return {};
        }
        return file.fileName();
    }
    error = QStringLiteral("every name for this second is taken");
    return {};
}

} // namespace mainwnd
