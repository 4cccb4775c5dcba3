#include "saves/flashsaves.h"

#include "base/addresssettings.h"
#include "platform/folders.h"
#include "saves/hostmatch.h"
#include "saves/saveslog.h"

#include <QJsonDocument>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>

namespace saves {

namespace {

// A page that never comes up holds its caller back no longer than this.
constexpr int kPageBoundMs = 10000;

// Every script is a function of one argument, which arrives as JSON, never spliced in as code.
const char* const kReadScript = R"((function () {
    var saves = {};
    Object.keys(localStorage).forEach(function (key) { saves[key] = localStorage.getItem(key); });
    return saves;
})())";

// All or nothing: when one value does not fit, the ones already set are taken out again, which
// frees their room, and the values they replaced are put back.
const char* const kWriteScript = R"((function (saves) {
    var keys = Object.keys(saves);
    var before = keys.map(function (key) { return localStorage.getItem(key); });
    try {
        keys.forEach(function (key) { localStorage.setItem(key, saves[key]); });
        return true;
    } catch (e) {
        keys.forEach(function (key) { localStorage.removeItem(key); });
        keys.forEach(function (key, i) {
            if (before[i] !== null)
                localStorage.setItem(key, before[i]);
        });
        return false;
    }
})(%1))";

// Answers with the keys it found.
const char* const kRemoveScript = R"((function (keys) {
    return keys.filter(function (key) {
        if (localStorage.getItem(key) === null)
            return false;
        localStorage.removeItem(key);
        return true;
    });
})(%1))";

QString WithArgument(const char* script, const QVariant& argument)
{
    return QString::fromLatin1(script).arg(
        QString::fromUtf8(QJsonDocument::fromVariant(argument).toJson(QJsonDocument::Compact)));
}

// Runs script in a hidden page of the origin; done gets its answer, or nothing when the page
// did not load or answer in time.
void RunInGameOrigin(QWebEngineProfile* profile, const QUrl& gameOrigin, const QString& script,
                     std::function<void(std::optional<QVariant>)> done)
{
    if (!gameOrigin.isValid()) {
        done(std::nullopt);
        return;
    }
    auto* page = new QWebEnginePage(profile);
    auto finished = std::make_shared<bool>(false);
    const auto finish = [page, finished, done](std::optional<QVariant> answer) {
        if (std::exchange(*finished, true))
            return;
        page->deleteLater();
        done(std::move(answer));
    };
    QObject::connect(page, &QWebEnginePage::loadFinished, page,
                     [page, script, finish](bool loaded) {
                         if (!loaded) {
                             finish(std::nullopt);
                             return;
                         }
                         page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                             [finish](const QVariant& answer) { finish(answer); });
                     });
    QTimer::singleShot(kPageBoundMs, page, [finish, gameOrigin] {
        qCWarning(lcSaves).noquote()
            << "The local storage of" << gameOrigin.toString() << "did not answer in time";
        finish(std::nullopt);
    });
    // An empty document of that origin: its local storage is the game pages' own.
    page->setHtml(QString(), gameOrigin);
}

} // namespace

FlashSavesPlace ClientFlashSavesPlace(const QUrl& landingPage)
{
    return {landingPage.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                 QUrl::RemoveUserInfo),
            base::ResourceHost(), platform::FlashDataFolder()};
}

QString SaveName(const QString& key)
{
    return key.section(u'/', -1);
}

void ReadGameSaves(QWebEngineProfile* profile, const QUrl& gameOrigin, const QString& host,
                   std::function<void(std::optional<StoredSaves>)> done)
{
    RunInGameOrigin(profile, gameOrigin, QString::fromLatin1(kReadScript),
                    [host, done](std::optional<QVariant> answer) {
                        if (!answer || answer->typeId() != QMetaType::QVariantMap) {
                            done(std::nullopt);
                            return;
                        }
                        StoredSaves saves;
                        const QVariantMap all = answer->toMap();
                        for (auto entry = all.begin(); entry != all.end(); ++entry) {
                            if (NamesHost(entry.key().section(u'/', 0, 0), host))
                                saves.insert(entry.key(), entry.value().toString());
                        }
                        done(saves);
                    });
}

void WriteGameSaves(QWebEngineProfile* profile, const QUrl& gameOrigin, const StoredSaves& saves,
                    std::function<void(bool)> done)
{
    QVariantMap argument;
    for (auto save = saves.begin(); save != saves.end(); ++save)
        argument.insert(save.key(), save.value());
    RunInGameOrigin(profile, gameOrigin, WithArgument(kWriteScript, argument),
                    [done](std::optional<QVariant> answer) { done(answer && answer->toBool()); });
}

void RemoveGameSaves(QWebEngineProfile* profile, const QUrl& gameOrigin, const QStringList& keys,
                     std::function<void(std::optional<QStringList> removed)> done)
{
    if (keys.isEmpty()) {
        done(QStringList());
        return;
    }
    RunInGameOrigin(profile, gameOrigin, WithArgument(kRemoveScript, keys),
                    [done](std::optional<QVariant> answer) {
                        if (!answer) {
                            done(std::nullopt);
                            return;
                        }
                        QStringList removed;
                        for (const QVariant& key : answer->toList())
                            removed << key.toString();
                        done(removed);
                    });
}

} // namespace saves
