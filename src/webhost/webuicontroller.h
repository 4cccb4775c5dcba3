#pragma once

#include <QMetaObject>
#include <QPointer>

class CWebBrowser2;

// How each navigated document presents itself inside the client: without scroll bars, since
// the skinned frame is all the border the page gets.
class CWebUIController {
public:
    CWebUIController() = default;
    ~CWebUIController();

    CWebUIController(const CWebUIController&) = delete;
    CWebUIController& operator=(const CWebUIController&) = delete;

    // Follows the browser's navigations; null disconnects.
    void SetBrowser(CWebBrowser2* browser);
    // Applies the presentation to the browser's current document.
    void AttachToDocument();

private:
    QPointer<CWebBrowser2> m_pBrowser;
    QMetaObject::Connection m_navigateComplete;
};
