#pragma once

#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace flash {

// A font the emulator downloads and uses for device text, under any of these names.
struct RuffleFont {
    QUrl url;
    QStringList names;
};

// The emulator's configuration (window.RufflePlayer.config) for a client that hosts a game
// it does not control: the game starts by itself, with sound and without a splash screen or
// an unmute overlay; the emulator's own context menu stays off; the movie keeps its aspect
// ratio when the window is resized; device text, Chinese included, is drawn with font.
// publicPath is where the emulator loads its own files from.
QJsonObject RuffleConfig(const QUrl& publicPath, const std::optional<RuffleFont>& font);

} // namespace flash
