#pragma once

#include <QNetworkCookieJar>
#include <QTimer>

class QWebEngineCookieStore;

// The browser profile's cookies, for the requests the client makes for movies: the profile's
// cookies for a target go with the request, and cookies an answer sets are kept in the
// profile, as the plug-in's requests through the browser did. The engine reports its cookies
// only by signals as they change (its loadAllCookies() reports nothing in this Qt version), so
// the jar follows them and keeps the lasting ones in a file of its own beside the profile's
// cookies, for the next start.
class ProfileCookieJar : public QNetworkCookieJar {
    Q_OBJECT

public:
    ProfileCookieJar(QWebEngineCookieStore* store, const QString& file, QObject* parent);
    ~ProfileCookieJar() override;

    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override;

private:
    void Load();
    void Save();

    QWebEngineCookieStore* m_store;
    QString m_file;
    QTimer m_saveSoon;
};
