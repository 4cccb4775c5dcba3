#include "mainwnd/veskdlg.h"

#include "base/texttable.h"

QString CVeskDlg::WithAccount(const QString& text) const
{
    // The default account shows what the client showed before there were accounts.
    return m_account.IsDefault() ? text : TextWithAccount.arg(text, m_account.Name());
}

void CVeskDlg::AskForAccount()
{
    m_dlgAccount.Ask();
}
