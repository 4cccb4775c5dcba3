#pragma once

#include <QString>

namespace platform {

// What the main window asks of the desktop shell; tests substitute a recording one.
class Shell {
public:
    virtual ~Shell() = default;
    // Starts a fresh, independent copy of the running executable, which takes the profile
    // over once this process has let go of it.
    virtual void StartNewInstance() = 0;
    // Hands a web address to the user's default browser; only http and https are opened.
    virtual void OpenUrl(const QString& address) = 0;
    // Shows a folder of the user's in the desktop's file manager.
    virtual void OpenFolder(const QString& path) = 0;
};

class SystemShell : public Shell {
public:
    void StartNewInstance() override;
    void OpenUrl(const QString& address) override;
    void OpenFolder(const QString& path) override;
};

} // namespace platform
