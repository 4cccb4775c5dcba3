#include "flash/displaycontent.h"

#include <QtEndian>

#include <lzma.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <utility>

namespace flash {

namespace {

constexpr qsizetype kHeaderSize = 8;
// Larger than any movie a game ships: a page could otherwise have the client's workers
// decompress gigabytes for each answer of a few bytes.
constexpr quint32 kMaxMovieLength = 256 * 1024 * 1024;
// The LZMA body follows its compressed length (4 bytes) and its properties (5 bytes).
constexpr qsizetype kLzmaPropsAt = 12;
constexpr qsizetype kLzmaDataAt = 17;

quint32 DeclaredLength(const QByteArray& bytes)
{
    return qFromLittleEndian<quint32>(bytes.constData() + 4);
}

// The number of bytes a zlib stream decompresses to, or -1 when it is not a whole stream.
qint64 InflatedSize(const char* data, qsizetype size, qint64 limit)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return -1;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = uInt(size);
    std::array<Bytef, 64 * 1024> scratch;
    qint64 total = 0;
    int result = Z_OK;
    while (result == Z_OK && total <= limit) {
        stream.next_out = scratch.data();
        stream.avail_out = uInt(scratch.size());
        result = inflate(&stream, Z_NO_FLUSH);
        total += qint64(scratch.size() - stream.avail_out);
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? total : -1;
}

// The same for a movie's LZMA body, read as the classic format whose header is the
// properties and the uncompressed size.
qint64 LzmaSize(const QByteArray& bytes, quint64 expected)
{
    if (bytes.size() < kLzmaDataAt)
        return -1;
    std::array<uint8_t, 13> header{};
    memcpy(header.data(), bytes.constData() + kLzmaPropsAt, 5);
    qToLittleEndian<quint64>(expected, header.data() + 5);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK)
        return -1;
    std::array<uint8_t, 64 * 1024> scratch;
    qint64 total = 0;
    lzma_ret result = LZMA_OK;
    using Part = std::pair<const uint8_t*, size_t>;
    for (const auto& [data, size] :
         {Part{header.data(), header.size()},
          Part{reinterpret_cast<const uint8_t*>(bytes.constData()) + kLzmaDataAt,
               size_t(bytes.size() - kLzmaDataAt)}}) {
        stream.next_in = data;
        stream.avail_in = size;
        while (result == LZMA_OK && stream.avail_in > 0) {
            stream.next_out = scratch.data();
            stream.avail_out = scratch.size();
            result = lzma_code(&stream, LZMA_RUN);
            total += qint64(scratch.size() - stream.avail_out);
        }
    }
    // The size in the header ends the stream; ask for what is left in the decoder.
    while (result == LZMA_OK) {
        stream.next_out = scratch.data();
        stream.avail_out = scratch.size();
        result = lzma_code(&stream, LZMA_FINISH);
        total += qint64(scratch.size() - stream.avail_out);
        if (stream.avail_out == scratch.size())
            break;
    }
    lzma_end(&stream);
    return result == LZMA_STREAM_END ? total : -1;
}

QByteArray HeaderValue(const QList<QPair<QByteArray, QByteArray>>& headers, const char* name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value.trimmed().toLower();
    }
    return {};
}

bool IsTextType(const QByteArray& type)
{
    return type.startsWith("text/") || type.endsWith("json") || type.endsWith("+json") ||
           type.contains("javascript") || type.contains("ecmascript");
}

} // namespace

bool StartsLikeMovie(const QByteArray& bytes)
{
    return bytes.size() >= kHeaderSize &&
           (bytes.startsWith("FWS") || bytes.startsWith("CWS") || bytes.startsWith("ZWS"));
}

bool IsPicture(const QByteArray& bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.startsWith("\xff\xd8\xff") ||
           bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

bool IsWellFormedMovie(const QByteArray& bytes)
{
    if (!StartsLikeMovie(bytes))
        return false;
    const quint32 length = DeclaredLength(bytes);
    if (length <= kHeaderSize || length > kMaxMovieLength)
        return false;
    const quint64 body = length - kHeaderSize;
    switch (bytes.at(0)) {
    case 'F':
        return quint64(bytes.size()) == length;
    case 'C':
        return InflatedSize(bytes.constData() + kHeaderSize, bytes.size() - kHeaderSize,
                            qint64(body)) == qint64(body);
    default:
        return LzmaSize(bytes, body) == qint64(body);
    }
}

bool MayBeMovie(int status, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    if (status == 206)
        return false;
    if (HeaderValue(headers, "content-disposition").startsWith("attachment"))
        return false;
    const QByteArray type = HeaderValue(headers, "content-type").split(';').value(0).trimmed();
    if (IsTextType(type))
        return false;
    const bool sniffingForbidden = HeaderValue(headers, "x-content-type-options") == "nosniff";
    return !sniffingForbidden || type == "application/x-shockwave-flash" ||
           type == "application/vnd.adobe.flash.movie";
}

} // namespace flash
