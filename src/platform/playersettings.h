#pragma once

#include "platform/hotkeychord.h"

#include <QRect>
#include <QSettings>
#include <QString>

#include <optional>

namespace platform {

// Where the game window was, as the player left it.
struct SavedWindow {
    // The window's normal (not maximised) geometry, frame excluded.
    QRect normalGeometry;
    bool maximised = false;
};

// The file the player's choices are kept in, in the user's config folder.
QString PlayerSettingsFile();

} // namespace platform

// The player's own choices that outlive a run: sound, the game page's zoom, the game window,
// the system-wide keys.
// Every change is written at once, so a client that is killed keeps what was chosen before.
// A missing or unreadable file reads as the defaults.
class PlayerSettings {
public:
    explicit PlayerSettings(const QString& filePath);

    PlayerSettings(const PlayerSettings&) = delete;
    PlayerSettings& operator=(const PlayerSettings&) = delete;

    bool Muted() const;
    void SetMuted(bool muted);

    // The game page's zoom in percent; 100 when none was chosen.
    int GameZoomPercent() const;
    void SetGameZoomPercent(int percent);

    std::optional<platform::SavedWindow> GameWindow() const;
    void SetGameWindow(const platform::SavedWindow& window);

    // The keys of the system-wide actions. A key missing, unreadable or unfit reads as its
    // default, and a choice that gives two actions one key as the defaults; what is not
    // missing is logged.
    platform::HotkeyChoice Hotkeys() const;
    void SetHotkeys(const platform::HotkeyChoice& keys);

private:
    void Write(const QString& key, const QVariant& value);
    void Sync();

    mutable QSettings m_settings;
};
