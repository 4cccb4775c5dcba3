#pragma once

#include <QString>

class QDateTime;
class QImage;

namespace mainwnd {

// The folder a game's screenshots go to, inside the user's pictures folder.
QString ScreenshotFolder(const QString& picturesFolder, const QString& gameName);

// The name of a screenshot taken at that moment. Attempt 1 is the plain date and time; a later
// attempt, for a picture whose second already has a file, adds its number.
QString ScreenshotFileName(const QDateTime& when, int attempt);

// Writes picture as PNG into folder under the first name of its moment that no file holds yet;
// an existing file is never overwritten, and the file is written whole or not at all. The
// path written, or empty with the reason in error.
QString SaveScreenshot(const QImage& picture, const QString& folder, const QDateTime& when,
                       QString& error);

} // namespace mainwnd
