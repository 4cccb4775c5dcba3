#include "mainwnd/screenshotfiles.h"

#include "platform/wholefiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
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
    // Encoded whole before anything is written: a file appears complete or not at all.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        error = QStringLiteral("the picture could not be encoded");
        return {};
    }
    return platform::WriteUnderFreeName(
        folder, platform::Create::Yes,
        [&when](int attempt) { return ScreenshotFileName(when, attempt); }, kMaxAttempts, png,
        &error);
}

} // namespace mainwnd
