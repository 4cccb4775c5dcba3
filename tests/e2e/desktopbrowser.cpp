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

} // namespace

RecordingBrowser::RecordingBrowser(const QString& folder)
    : m_script(folder + QStringLiteral("/browser.sh")),
      m_record(folder + QStringLiteral("/opened.txt"))
{
    m_installed = Install();
}

bool RecordingBrowser::Install()
{
    const QString entries = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    const QString defaults =
        qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list");
    return WriteFile(m_script, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n")
                                   .arg(m_record)
                                   .toUtf8()) &&
           QFile::setPermissions(m_script, QFileDevice::ReadOwner | QFileDevice::ExeOwner) &&
           WriteFile(entries + QStringLiteral("/vesk-test-browser.desktop"),
                     QStringLiteral(
                         "[Desktop Entry]\nType=Application\nName=Test browser\n"
                         "Exec=%1 %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n")
                         .arg(m_script)
                         .toUtf8()) &&
           WriteFile(defaults, "[Default Applications]\n"
                               "x-scheme-handler/http=vesk-test-browser.desktop\n"
                               "x-scheme-handler/https=vesk-test-browser.desktop\n");
}

QString RecordingBrowser::ClientEnvironment() const
{
    return QStringLiteral("BROWSER=") + m_script;
}

QStringList RecordingBrowser::OpenedAddresses() const
{
    QFile record(m_record);
    if (!record.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(record.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace e2e
