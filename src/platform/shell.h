#pragma once

namespace platform {

// What the main window asks of the desktop shell; tests substitute a recording one.
class Shell {
public:
    virtual ~Shell() = default;
    // Starts a fresh, independent copy of the running executable.
    virtual void StartNewInstance() = 0;
};

class SystemShell : public Shell {
public:
    void StartNewInstance() override;
};

} // namespace platform
