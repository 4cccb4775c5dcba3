#include "flash/profilecookiejar.h"

#include "flash/flashlog.h"

#include <QDateTime>
#include <QFile>
#include <QNetworkCookie>
#include <QSaveFile>
#include <QWebEngineCookieStore>

#include <algorithm>

namespace {

constexpr int kSaveDelayMs = 1000;

bool Lasts(const QNetworkCookie& cookie)
{
    return !cookie.isSessionCookie() && cookie.expirationDate() > QDateTime::currentDateTimeUtc();
}

} // namespace

ProfileCookieJar::ProfileCookieJar(QWebEngineCookieStore* store, const QString& file,
                                   QObject* parent)
    : QNetworkCookieJar(parent), m_store(store), m_file(file)
{
    Load();
    m_saveSoon.setSingleShot(true);
    m_saveSoon.setInterval(kSaveDelayMs);
    connect(&m_saveSoon, &QTimer::timeout, this, &ProfileCookieJar::Save);
    connect(store, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie& cookie) {
        insertCookie(cookie);
        m_saveSoon.start();
    });
    connect(store, &QWebEngineCookieStore::cookieRemoved, this,
            [this](const QNetworkCookie& cookie) {
                deleteCookie(cookie);
                m_saveSoon.start();
            });
}

ProfileCookieJar::~ProfileCookieJar()
{
    if (m_saveSoon.isActive())
        Save();
}

bool ProfileCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url)
{
    // The jar's own rules decide which cookies an answer may set; those it took go to the
    // profile, which reports them back through cookieAdded.
    const QList<QNetworkCookie> before = allCookies();
    const bool added = QNetworkCookieJar::setCookiesFromUrl(cookies, url);
    const QList<QNetworkCookie> after = allCookies();
    for (const QNetworkCookie& cookie : before) {
        const bool gone = std::none_of(after.begin(), after.end(), [&](const QNetworkCookie& kept) {
            return kept.hasSameIdentifier(cookie);
        });
        if (gone)
            m_store->deleteCookie(cookie, url);
    }
    for (const QNetworkCookie& cookie : after) {
        if (!before.contains(cookie))
            m_store->setCookie(cookie, url);
    }
    return added;
}

void ProfileCookieJar::Load()
{
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            qCWarning(lcFlash, "Cannot read the movies' cookies %s: %s", qPrintable(m_file),
                      qPrintable(file.errorString()));
        return;
    }
    QList<QNetworkCookie> cookies;
    for (const QByteArray& line : file.readAll().split('\n')) {
        for (const QNetworkCookie& cookie : QNetworkCookie::parseCookies(line)) {
            if (Lasts(cookie) && !cookie.domain().isEmpty())
                cookies.append(cookie);
        }
    }
    setAllCookies(cookies);
}

void ProfileCookieJar::Save()
{
    QByteArray lines;
    for (const QNetworkCookie& cookie : allCookies()) {
        if (Lasts(cookie))
            lines += cookie.toRawForm() + '\n';
    }
    QSaveFile file(m_file);
    // Login cookies are the player's secrets: readable by the player alone.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(lines) != lines.size() || !file.commit())
        qCWarning(lcFlash, "Cannot keep the movies' cookies in %s: %s", qPrintable(m_file),
                  qPrintable(file.errorString()));
}
