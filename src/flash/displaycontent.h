#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace flash {

// Flash Player loaded movies and pictures from any host for display; what a movie reads as
// data needs the host's consent. These tell the kinds apart so that no other document passes
// as something to show.

// Whether bytes are a whole, well-formed movie: an "FWS", "CWS" or "ZWS" header whose length
// is the movie's (at most 256 MiB), uncompressed exactly that long, or a zlib or LZMA body that
// decompresses to exactly that length. A few magic bytes in front of some text (a JSONP callback, a part of a
// file cut by a range) are no movie. Decompresses without keeping what it gets: cheap in
// memory, but it reads the whole movie, so keep it off the UI thread for large ones.
bool IsWellFormedMovie(const QByteArray& bytes);

// Whether an answer's headers let it be a movie, as Flash Player has held since a callback
// spelled as a movie was used to steal data: not a part (206), not a download
// (Content-Disposition: attachment), not declared text, script or JSON, and not a type other
// than a movie's where the server forbids sniffing.
bool MayBeMovie(int status, const QList<QPair<QByteArray, QByteArray>>& headers);

// Starts like a movie (by its header) or like a PNG, JPEG or GIF picture.
bool StartsLikeMovie(const QByteArray& bytes);
bool IsPicture(const QByteArray& bytes);

} // namespace flash
