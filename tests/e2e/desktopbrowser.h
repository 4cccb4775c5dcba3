#pragma once

#include <QString>
#include <QStringList>

namespace e2e {

// The desktop's web browser for a test's clients: a script that writes down every address it
// is handed, made the default handler of web addresses in the test's XDG folders and named by
// $BROWSER, the two places the desktop's opener looks. Whatever browser the machine has
// never starts.
class RecordingBrowser {
public:
    // Keeps its script and what it wrote down in folder.
    explicit RecordingBrowser(const QString& folder);

    bool IsInstalled() const { return m_installed; }
    // The assignment that names it as $BROWSER in a client's environment.
    QString ClientEnvironment() const;
    // The addresses it was handed so far, oldest first.
    QStringList OpenedAddresses() const;

private:
    QString m_script;
    QString m_record;
    bool m_installed = false;
};

// The desktop's file manager for a test's clients, made the default for folders in the test's
// XDG folders the same way: it writes down every folder it is asked to show.
class RecordingFileManager {
public:
    explicit RecordingFileManager(const QString& folder);

    bool IsInstalled() const { return m_installed; }
    // The folders it was asked to show so far, oldest first, as paths or file addresses.
    QStringList OpenedFolders() const;

private:
    QString m_record;
    bool m_installed = false;
};

} // namespace e2e
