#pragma once

#include <QByteArray>

namespace flash {

// Flash Player loaded movies and pictures from any host for display; what a movie reads as
// data needs the host's consent. These tell the two apart by the bytes themselves, never by a
// server's content type, so that no other kind of document passes as something to show.
bool IsMovie(const QByteArray& bytes);
bool IsDisplayContent(const QByteArray& bytes);

} // namespace flash
