#pragma once

#include "platform/shell.h"

#include <QStringList>

// Stands in for the desktop shell: records what the client asks of it.
class RecordingShell : public platform::Shell {
public:
    void StartNewInstance() override { ++newInstances; }
    void StartAccount(const platform::Account& account) override
    {
        startedAccounts << account.Name();
    }
    void OpenUrl(const QString& address) override { openedUrls << address; }
    void OpenFolder(const QString& path) override { openedFolders << path; }

    int newInstances = 0;
    QStringList startedAccounts;
    QStringList openedUrls;
    QStringList openedFolders;
};
