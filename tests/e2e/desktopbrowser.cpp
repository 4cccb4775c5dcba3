#include "desktopbrowser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace e2e {

namespace {

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(content) == content.size();
}

// Makes the desktop entry the default for the types, keeping the other types' defaults.
bool MakeDefault(const QString& entry, const QStringList& mimeTypes)
{
    const QString path = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list");
    QStringList lines = {QStringLiteral("[Default Applications]")};
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(existing.readAll()).split(u'\n')) {
            const QString type = line.section(u'=', 0, 0);
            if (line.contains(u'=') && !mimeTypes.contains(type))
                lines << line;
        }
    }
    for (const QString& type : mimeTypes)
        lines << type + u'=' + entry;
    return WriteFile(path, (lines.join(u'\n') + u'\n').toUtf8());
}

// A script that writes down the argument it is given, made the desktop's default program
// for the types under the entry's name.
bool InstallRecorder(const QString& script, const QString& record, const QString& entry,
                     const QStringList& mimeTypes)
{
    const QString entries = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    return WriteFile(
               script,
               QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(record).toUtf8()) &&
           QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner) &&
           WriteFile(entries + u'/' + entry,
                     QStringLiteral("[Desktop Entry]\nType=Application\nName=Test recorder\n"
                                    "Exec=%1 %u\nMimeType=%2;\n")
                         .arg(script, mimeTypes.join(u';'))
                         .toUtf8()) &&
           MakeDefault(entry, mimeTypes);
}

QStringList RecordedLines(const QString& record)
{
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

RecordingBrowser::RecordingBrowser(const QString& folder)
    : m_script(folder + QStringLiteral("/browser.sh")),
      m_record(folder + QStringLiteral("/opened.txt"))
{
    m_installed = InstallRecorder(
        m_script, m_record, QStringLiteral("vesk-test-browser.desktop"),
        {QStringLiteral("x-scheme-handler/http"), QStringLiteral("x-scheme-handler/https")});
}

QString RecordingBrowser::ClientEnvironment() const
{
    return QStringLiteral("BROWSER=") + m_script;
}

QStringList RecordingBrowser::OpenedAddresses() const
{
    return RecordedLines(m_record);
}

RecordingFileManager::RecordingFileManager(const QString& folder)
    : m_record(folder + QStringLiteral("/folders.txt"))
{
    m_installed = InstallRecorder(folder + QStringLiteral("/filemanager.sh"), m_record,
                                  QStringLiteral("vesk-test-filemanager.desktop"),
                                  {QStringLiteral("inode/directory")});
}

QStringList RecordingFileManager::OpenedFolders() const
{
    return RecordedLines(m_record);
}

} // namespace e2e
