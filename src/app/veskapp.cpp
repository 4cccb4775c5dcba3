#include "app/veskapp.h"

#include "base/texttable.h"
#include "mainwnd/veskdlg.h"
#include "webhost/webprofile.h"

CVeskApp::CVeskApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("vesk"));
}

CVeskApp::~CVeskApp() = default;

bool CVeskApp::InitInstance()
{
    FillTextTable();
    m_pProfile = MakeClientWebProfile(this);
    m_pMainDlg = std::make_unique<CVeskDlg>(m_shell, m_pProfile);
    return m_pMainDlg->Create();
}

int CVeskApp::ExitInstance(int exitCode)
{
    if (m_pMainDlg) {
        m_pMainDlg->DestroyWindow();
        m_pMainDlg.reset();
    }
    return exitCode;
}
