#include "mainwnd/veskdlg.h"

#include "app/addresssettings.h"
#include "app/clientmessages.h"
#include "platform/windowmessage.h"

bool CVeskDlg::event(QEvent* event)
{
    if (event->type() != platform::WindowMessageEvent::EventType())
        return QWidget::event(event);
    const platform::WindowMessage& message =
        static_cast<platform::WindowMessageEvent*>(event)->Message();
    if (message.message == WM_CLIENT_COMMAND)
        OnClientCommand(message.wParam, message.lParam);
    return true;
}

void CVeskDlg::OnClientCommand(std::uintptr_t, std::intptr_t lParam)
{
    switch (lParam) {
    case CMD_OPEN_LANDING:
        if (m_dlgWeb.HasWindow())
            m_dlgWeb.NavigateTo(LandingPageUrl());
        break;
    default:
        break;
    }
}
