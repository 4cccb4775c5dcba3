#pragma once

#include <QObject>

namespace platform {

// Qt's own texts (standard buttons, file dialogs, the text fields' and the page's menus) in
// Chinese, whatever the system's language: the client speaks Chinese. A catalogue that is not
// installed is logged once and Qt's English stays.
class QtTranslations : public QObject {
public:
    // Installs the catalogues into the running application, for as long as this object lives.
    explicit QtTranslations(QObject* parent = nullptr);
};

} // namespace platform
