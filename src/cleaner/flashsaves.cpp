#include "cleaner/flashsaves.h"

#include "cleaner/removalwalks.h"

#include <QJsonDocument>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>

namespace {

// A page that never comes up holds the clean-up back no longer than this.
constexpr int kPageBoundMs = 10000;

// Removes the matching keys and answers with them.
const char* const kRemovalScript = R"((function (host) {
    var removed = [];
    for (var i = localStorage.length - 1; i >= 0; --i) {
        var key = localStorage.key(i);
        if (key.split('/')[0].toUpperCase().indexOf(host) >= 0) {
            localStorage.removeItem(key);
            removed.push(key);
        }
    }
    return removed;
})(%1[0]))";

void StartRemoval(QWebEngineProfile* profile, const QUrl& pageOrigin, const QString& host,
                  CleanupStep::Done done)
{
    if (host.isEmpty() || !pageOrigin.isValid()) {
        done();
        return;
    }
    auto* page = new QWebEnginePage(profile);
    auto finished = std::make_shared<bool>(false);
    const auto finish = [page, finished, done] {
        if (std::exchange(*finished, true))
            return;
        page->deleteLater();
        done();
    };
    // The host reaches the script as JSON, never spliced in as code.
    const QString script =
        QString::fromLatin1(kRemovalScript)
            .arg(QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{host.toUpper()})
                                       .toJson(QJsonDocument::Compact)));
    QObject::connect(
        page, &QWebEnginePage::loadFinished, page, [page, pageOrigin, script, finish](bool loaded) {
            if (!loaded) {
                finish();
                return;
            }
            page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                [pageOrigin, finish](const QVariant& removed) {
                                    for (const QVariant& key : removed.toList())
                                        qCDebug(lcRemoval).noquote()
                                            << pageOrigin.toString() + u' ' + key.toString();
                                    finish();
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
