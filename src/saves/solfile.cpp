/*
 * Parses a .sol container strictly: a reader made for one call checks the header, then reads
 * name/value pairs until the input is used up. The reader and both AMF decoders advance one shared
 * input, so each goes on where the last one stopped. The first failure ends the parse.
 */
#include "saves/solfile.h"

#include "saves/amf0values.h"

#include <cstring>

namespace saves {

namespace {

constexpr char kMagic[] = {'\x00', '\xBF'};
// Arrays of single characters, so that sizeof counts no terminating zero in the comparisons and
// skips below.
constexpr char kSignature[] = {'T', 'C', 'S', 'O', 0, 4, 0, 0, 0, 0};
// The header before the name: magic, length, signature.
constexpr qsizetype kHeaderSize = 16;

// The container: header, then name/value pairs of the file's AMF version.
class SolReader {
public:
    explicit SolReader(const QByteArray& bytes) : m_in(bytes) {}

    SolReading Read()
    {
        SolReading reading;
        // After a failure the file may still hold the pairs read so far, so check IsValid() before
        // using it.
        if (ReadHeader(reading.file))
            ReadBody(reading.file);
        reading.error = m_in.Error();
        return reading;
    }

private:
    bool ReadHeader(SolFile& file)
    {
        const QByteArray& bytes = m_in.Bytes();
        // The fixed reads below rely on this check: 2 magic, 4 length and 10 signature bytes make
        // 16.
        if (bytes.size() < kHeaderSize)
            return m_in.Fail(QStringLiteral("shorter than a header"));
        if (std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
            return m_in.Fail(QStringLiteral("not a .sol file (magic bytes)"));
        m_in.Take(sizeof kMagic);
        const quint32 length = *m_in.Number<quint32>();
        // The length leaves out the magic and itself: a file of 100 bytes must say 94.
        if (length != quint64(bytes.size()) - 6)
            return m_in.Fail(QStringLiteral("length %1 where %2 bytes follow")
                                 .arg(length)
                                 .arg(bytes.size() - 6));
        if (std::memcmp(bytes.constData() + m_in.Position(), kSignature, sizeof kSignature) != 0)
            return m_in.Fail(QStringLiteral("no TCSO signature"));
        m_in.Take(sizeof kSignature);
        const std::optional<QString> name = m_in.Utf8(m_in.Number<quint16>());
        const std::optional<quint32> version = m_in.Number<quint32>();
        if (!name || !version)
            return false;
        if (*version != 0 && *version != 3)
            return m_in.Fail(QStringLiteral("AMF version %1").arg(*version));
        file.name = *name;
        file.amfVersion = int(*version);
        return true;
    }

    bool ReadBody(SolFile& file)
    {
        while (m_in.Left() > 0) {
            // An AMF3 string may refer back to an earlier one, so names and values go through one
            // decoder for the whole file.
            const std::optional<QString> name =
                file.amfVersion == 3 ? m_amf3.Amf3String() : m_in.Utf8(m_in.Number<quint16>());
            if (!name)
                return false;
            const std::optional<AmfValue> value =
                file.amfVersion == 3 ? m_amf3.Amf3Value(0) : m_amf0.Amf0Value(0);
            if (!value)
                return false;
            const std::optional<quint8> pad = m_in.Number<quint8>();
            if (!pad)
                return false;
            if (*pad != 0)
                return m_in.Fail(QStringLiteral("no zero byte after \"%1\"").arg(*name));
            file.entries.append({*name, value->type, value->summary});
        }
        return true;
    }

    // Members are initialised in declaration order, and both decoders are built from this one.
    AmfInput m_in;
    Amf3Values m_amf3{m_in};
    Amf0Values m_amf0{m_in, m_amf3};
};

} // namespace

SolReading ReadSol(const QByteArray& bytes)
{
    return SolReader(bytes).Read();
}

} // namespace saves
