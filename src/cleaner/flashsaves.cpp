#include "cleaner/flashsaves.h"

#include "cleaner/hostmatch.h"
#include "cleaner/removalwalks.h"

#include <QJsonDocument>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <functional>
#include <memory>

namespace cleaner {

namespace {

// A page that never comes up holds the clean-up back no longer than this.
constexpr int kPageBoundMs = 10000;

// The page lists its keys and the client picks the host's, by the rule that picks the Flash
// Player's folders.
const char* const kListingScript = "Object.keys(localStorage)";

// Removes the given keys and answers with those it found.
const char* const kRemovalScript = R"((function (keys) {
    return keys.filter(function (key) {
        if (localStorage.getItem(key) === null)
            return false;
        localStorage.removeItem(key);
        return true;
    });
})(%1))";

QStringList KeysOfHost(const QVariant& keys, const QString& host)
{
    QStringList matching;
    for (const QVariant& key : keys.toList()) {
        const QString text = key.toString();
        if (NamesHost(text.section(u'/', 0, 0), host))
            matching << text;
    }
    return matching;
}

// The keys reach the script as JSON, never spliced in as code.
QString RemovalScript(const QStringList& keys)
{
    return QString::fromLatin1(kRemovalScript)
        .arg(QString::fromUtf8(QJsonDocument::fromVariant(keys).toJson(QJsonDocument::Compact)));
}

void RemoveKeys(QWebEnginePage* page, const QUrl& pageOrigin, const QStringList& keys,
                const std::function<void()>& finish)
{
    if (keys.isEmpty()) {
        finish();
        return;
    }
    page->runJavaScript(RemovalScript(keys), QWebEngineScript::ApplicationWorld,
                        [pageOrigin, finish](const QVariant& removed) {
                            for (const QVariant& key : removed.toList())
                                qCDebug(lcRemoval).noquote()
                                    << pageOrigin.toString() + u' ' + key.toString();
                            finish();
                        });
}

void StartRemoval(QWebEngineProfile* profile, const QUrl& pageOrigin, const QString& host,
                  CleanupStep::Done done)
{
    if (host.isEmpty() || !pageOrigin.isValid()) {
        done();
        return;
    }
    auto* page = new QWebEnginePage(profile);
    auto finished = std::make_shared<bool>(false);
    const std::function<void()> finish = [page, finished, done] {
        if (std::exchange(*finished, true))
            return;
        page->deleteLater();
        done();
    };
    QObject::connect(
        page, &QWebEnginePage::loadFinished, page, [page, pageOrigin, host, finish](bool loaded) {
            if (!loaded) {
                finish();
                return;
            }
            page->runJavaScript(QString::fromLatin1(kListingScript),
                                QWebEngineScript::ApplicationWorld,
                                [page, pageOrigin, host, finish](const QVariant& keys) {
                                    RemoveKeys(page, pageOrigin, KeysOfHost(keys, host), finish);
                                });
        });
    QTimer::singleShot(kPageBoundMs, page, finish);
    // An empty document of that origin: its local storage is the game pages' own.
    page->setHtml(QString(), pageOrigin);
}

} // namespace

CleanupStep RemoveFlashSaves(QWebEngineProfile* profile, const QUrl& pageOrigin,
                             const QString& host)
{
    return {CleanupStep::RunsOn::UiThread, {}, [profile, pageOrigin, host](CleanupStep::Done done) {
                StartRemoval(profile, pageOrigin, host, std::move(done));
            }};
}

} // namespace cleaner
