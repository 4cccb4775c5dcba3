#pragma once

#include "platform/shell.h"

#include <QApplication>

#include <memory>

class CVeskDlg;
class QWebEngineProfile;

// The application object: fills the texts, makes the browser profile and the main window,
// and destroys the window at the end of the event loop.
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
    // The browser profile every page and clean-up of the client uses.
    QWebEngineProfile* m_pProfile = nullptr;
    std::unique_ptr<CVeskDlg> m_pMainDlg;
};
