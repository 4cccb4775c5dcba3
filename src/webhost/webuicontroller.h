#pragma once

#include <QMetaObject>
#include <QPointer>

class CWebBrowser2;

// Decides how each navigated document presents itself inside the client: with or
// without scroll bars and a sunken border. The browser host sets both flags before it
// connects the controller.
class CWebUIController {
public:
    CWebUIController() = default;
    ~CWebUIController();

    CWebUIController(const CWebUIController&) = delete;
    CWebUIController& operator=(const CWebUIController&) = delete;

    // Follows the browser's navigations; null disconnects.
    void SetBrowser(CWebBrowser2* browser);
    // Applies the flags to the browser's current document.
    void AttachToDocument();

    bool m_b3DBorder = true;
    bool m_bScrollBars = true;

private:
    QPointer<CWebBrowser2> m_pBrowser;
    QMetaObject::Connection m_navigateComplete;
};
