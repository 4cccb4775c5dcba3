#pragma once

#include "platform/shell.h"

#include <QApplication>

#include <memory>

class CVeskDlg;

// The application object: fills the texts, creates the main window, and destroys it at
// the end of the event loop.
class CVeskApp : public QApplication {
    Q_OBJECT

public:
    CVeskApp(int& argc, char** argv);
    ~CVeskApp() override;

    // True when the main window exists and the event loop is to run.
    bool InitInstance();
    int ExitInstance(int exitCode);

private:
    platform::SystemShell m_shell;
    std::unique_ptr<CVeskDlg> m_pMainDlg;
};
