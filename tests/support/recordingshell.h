#pragma once

#include "platform/shell.h"

#include <QStringList>

// Stands in for the desktop shell: records what the client asks of it.
class RecordingShell : public platform::Shell {
public:
    void StartNewInstance() override { ++newInstances; }
    void OpenUrl(const QString& address) override { openedUrls << address; }
    void OpenFolder(const QString& path) override { openedFolders << path; }

    int newInstances = 0;
    QStringList openedUrls;
    QStringList openedFolders;
};
