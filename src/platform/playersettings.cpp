/*
 * Keeps the player's choices in an INI file through one QSettings object. Getters check what they
 * read and fall back to a default, so a damaged or hand-edited value does not reach the callers
 * unparsed. Setters store their values and then sync, which writes the file and logs a failure.
 * The system-wide keys are checked twice, each key alone and then the whole choice.
 */
#include "platform/playersettings.h"

#include "platform/platformlog.h"

#include <QStandardPaths>

#include <array>

namespace {

// These names are the file's format: renaming one makes the value stored under the old name read
// as missing.
const QString kMutedKey = QStringLiteral("sound/muted");
const QString kGameZoomKey = QStringLiteral("game/zoomPercent");
const QString kGameGeometryKey = QStringLiteral("gameWindow/geometry");
const QString kGameMaximisedKey = QStringLiteral("gameWindow/maximised");

// The settings' name of each system-wide action's key, in HotkeyId's order.
const std::array<QString, 3> kHotkeyKeys = {QStringLiteral("hotkeys/refresh"),
                                            QStringLiteral("hotkeys/hide"),
                                            QStringLiteral("hotkeys/screenshot")};

const QString& HotkeyKey(platform::HotkeyId id)
{
    // The id is used as an index without a check, so the array must keep the enum's order and grow
    // with it.
    return kHotkeyKeys[static_cast<std::size_t>(id)];
}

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
    // An unreadable file is only logged; the object stays usable and its getters find no values.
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
    // A bool turns into the text "true" or "false", which is what Muted compares with, before and
    // after a reload from the file.
    Write(kMutedKey, muted);
}

int PlayerSettings::GameZoomPercent() const
{
    bool ok = false;
    const int percent = m_settings.value(kGameZoomKey, 100).toInt(&ok);
    // A missing value gives 100 through the default argument; a stored "abc" fails the conversion,
    // which would otherwise yield 0, and gives 100 here.
    return ok ? percent : 100;
}

void PlayerSettings::SetGameZoomPercent(int percent)
{
    Write(kGameZoomKey, percent);
}

std::optional<platform::SavedWindow> PlayerSettings::GameWindow() const
{
    const QRect geometry = m_settings.value(kGameGeometryKey).toRect();
    // A missing or unparsable geometry reads as an empty rectangle, which is not valid. The
    // maximised flag is then ignored, since it means nothing without a normal geometry to return
    // to.
    if (!geometry.isValid())
        return std::nullopt;
    return platform::SavedWindow{geometry, m_settings.value(kGameMaximisedKey).toString() ==
                                               QLatin1String("true")};
}

void PlayerSettings::SetGameWindow(const platform::SavedWindow& window)
{
    // Set without a sync of its own: the Write that follows syncs both values together.
    m_settings.setValue(kGameGeometryKey, window.normalGeometry);
    Write(kGameMaximisedKey, window.maximised);
}

platform::HotkeyChoice PlayerSettings::Hotkeys() const
{
    const platform::HotkeyChoice defaults = platform::DefaultHotkeys();
    platform::HotkeyChoice keys = defaults;
    for (const platform::HotkeyId id : platform::kHotkeyIds) {
        const QVariant stored = m_settings.value(HotkeyKey(id));
        // A key that was never stored is the normal case on a first run, so it keeps its default
        // without a warning.
        if (!stored.isValid())
            continue;
        const auto chord = platform::ParseChord(stored.toString());
        if (chord && platform::CheckKey(*chord) == platform::ChordProblem::None)
            platform::SetKeyOf(keys, id, *chord);
        else
            qCWarning(lcPlatform) << "The settings' key" << HotkeyKey(id)
                                  << "cannot be a system-wide key:" << stored.toString()
                                  << "- the default stands";
    }
    // Each key may be fit alone and still clash, also with a default: if only refresh is stored,
    // and as the default key of hide, both would share it. Then all the defaults return, since no
    // single key can be blamed.
    if (platform::IsValidChoice(keys))
        return keys;
    qCWarning(lcPlatform) << "The settings give two system-wide actions one key; the defaults "
                             "are used";
    return defaults;
}

void PlayerSettings::SetHotkeys(const platform::HotkeyChoice& keys)
{
    for (const platform::HotkeyId id : platform::kHotkeyIds)
        m_settings.setValue(HotkeyKey(id), platform::FormatChord(platform::KeyOf(keys, id)));
    // One sync after the loop writes the keys as a set instead of touching the file for each.
    Sync();
}

void PlayerSettings::Write(const QString& key, const QVariant& value)
{
    m_settings.setValue(key, value);
    Sync();
}

void PlayerSettings::Sync()
{
    m_settings.sync();
    // The new value stays in memory when the write fails, so this run still uses it.
    if (m_settings.status() != QSettings::NoError)
        qCWarning(lcPlatform) << "could not write the settings file" << m_settings.fileName();
}
