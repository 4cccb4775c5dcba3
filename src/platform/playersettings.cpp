#include "platform/playersettings.h"

#include "platform/platformlog.h"

#include <QStandardPaths>

namespace {

const QString kMutedKey = QStringLiteral("sound/muted");
const QString kGameZoomKey = QStringLiteral("game/zoomPercent");
const QString kGameGeometryKey = QStringLiteral("gameWindow/geometry");
const QString kGameMaximisedKey = QStringLiteral("gameWindow/maximised");

} // namespace

namespace platform {

QString PlayerSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/settings.conf");
}

} // namespace platform

PlayerSettings::PlayerSettings(const QString& filePath) : m_settings(filePath, QSettings::IniFormat)
{
    if (m_settings.status() != QSettings::NoError)
        qCWarning(lcPlatform) << "settings file unreadable, using the defaults:" << filePath;
}

bool PlayerSettings::Muted() const
{
    // Only what this class writes counts; anything else is the default.
    return m_settings.value(kMutedKey).toString() == QLatin1String("true");
}

void PlayerSettings::SetMuted(bool muted)
{
    Write(kMutedKey, muted);
}

int PlayerSettings::GameZoomPercent() const
{
    bool ok = false;
    const int percent = m_settings.value(kGameZoomKey, 100).toInt(&ok);
    return ok ? percent : 100;
}

void PlayerSettings::SetGameZoomPercent(int percent)
{
    Write(kGameZoomKey, percent);
}

std::optional<platform::SavedWindow> PlayerSettings::GameWindow() const
{
    const QRect geometry = m_settings.value(kGameGeometryKey).toRect();
    if (!geometry.isValid())
        return std::nullopt;
    return platform::SavedWindow{geometry, m_settings.value(kGameMaximisedKey).toString() ==
                                               QLatin1String("true")};
}

void PlayerSettings::SetGameWindow(const platform::SavedWindow& window)
{
    m_settings.setValue(kGameGeometryKey, window.normalGeometry);
    Write(kGameMaximisedKey, window.maximised);
}

void PlayerSettings::Write(const QString& key, const QVariant& value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError)
        qCWarning(lcPlatform) << "could not write the settings file" << m_settings.fileName();
}
