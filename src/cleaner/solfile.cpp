/*
 * Parses the bytes of a .sol file into its name, AMF version and top-level entries, each with a
 * type and a short summary. The header is checked first, and its version decides whether the body
 * is read as AMF0 or AMF3. Containers state no size in bytes, so nested values are walked in full
 * just to find where the next entry starts. One position moves forward through the bytes and the
 * reference tables fill in reading order, so no read may be skipped or reordered. A failed read
 * records an error and returns an empty result, which ends the parse.
 */
#include "cleaner/solfile.h"

#include <QtEndian>

#include <cstring>
#include <optional>

namespace cleaner {

namespace {

// Neither array has a terminating zero, so sizeof gives the exact 2 and 10 bytes; with the
// four-byte length between them they make up the 16 of kHeaderSize.
constexpr char kMagic[] = {'\x00', '\xBF'};
constexpr char kSignature[] = {'T', 'C', 'S', 'O', 0, 4, 0, 0, 0, 0};
// The header before the name: magic, length, signature.
constexpr qsizetype kHeaderSize = 16;
// A file nested deeper than this is refused rather than read by ever deeper recursion.
constexpr int kMaxDepth = 64;
constexpr int kSummaryLength = 32;

// The value read: its type and short summary, for the top-level pairs.
struct Value {
    QString type;
    QString summary;
};

QString Count(quint32 members)
{
    return QString::number(members);
}

// Good for one parse, since the position and first error are never reset. It holds a reference to
// the caller's bytes, which must outlive it.
class SolReader {
public:
    explicit SolReader(const QByteArray& bytes) : m_bytes(bytes) {}

    SolReading Read()
    {
        SolReading reading;
        if (ReadHeader(reading.file))
            ReadBody(reading.file);
        // Entries read before a failure stay in reading.file, so the error, not the list, tells
        // whether the body was read to its end.
        reading.error = m_error;
        return reading;
    }

private:
    // Keeps the first error only. The offset is where reading stands: a field cut short reports
    // its own first byte, an unknown marker the byte after it.
    bool Fail(const QString& error)
    {
        if (m_error.isEmpty())
            m_error = error + QStringLiteral(" at byte %1").arg(m_pos);
        return false;
    }

    qsizetype Left() const { return m_bytes.size() - m_pos; }

    std::optional<QByteArray> Take(qint64 count)
    {
        // The 64-bit count keeps a length of 0xFFFFFFFF at 4294967295 instead of turning it
        // negative. The test comes before the copy, and a refused read leaves the position alone.
        if (count < 0 || count > Left()) {
            Fail(QStringLiteral("cut short"));
            return std::nullopt;
        }
        const QByteArray part = m_bytes.mid(m_pos, count);
        m_pos += count;
        return part;
    }

    template <typename T> std::optional<T> Number()
    {
        const std::optional<QByteArray> raw = Take(sizeof(T));
        if (!raw)
            return std::nullopt;
        return qFromBigEndian<T>(raw->constData());
    }

    std::optional<double> Double()
    {
        const std::optional<quint64> bits = Number<quint64>();
        if (!bits)
            return std::nullopt;
        double value = 0;
        // Number has already put the bytes in host order; copying the bits, not converting the
        // integer, turns 0x3FF0000000000000 into 1.0.
        std::memcpy(&value, &*bits, sizeof value);
        return value;
    }

    bool ReadHeader(SolFile& file)
    {
        if (m_bytes.size() < kHeaderSize)
            return Fail(QStringLiteral("shorter than a header"));
        if (std::memcmp(m_bytes.constData(), kMagic, sizeof kMagic) != 0)
            return Fail(QStringLiteral("not a .sol file (magic bytes)"));
        m_pos = sizeof kMagic;
        // Dereferenced unchecked because the size test above guarantees these four bytes and the
        // signature after them.
        const quint32 length = *Number<quint32>();
        // The length leaves out the magic and itself, 2 + 4 bytes, so a 100-byte file must state
        // 94. Missing and surplus bytes both fail here.
        if (length != quint64(m_bytes.size()) - 6)
            return Fail(QStringLiteral("length %1 where %2 bytes follow")
                            .arg(length)
                            .arg(m_bytes.size() - 6));
        if (std::memcmp(m_bytes.constData() + m_pos, kSignature, sizeof kSignature) != 0)
            return Fail(QStringLiteral("no TCSO signature"));
        m_pos += sizeof kSignature;
        const std::optional<QString> name = Utf8(Number<quint16>());
        const std::optional<quint32> version = Number<quint32>();
        if (!name || !version)
            return false;
        if (*version != 0 && *version != 3)
            return Fail(QStringLiteral("AMF version %1").arg(*version));
        file.name = *name;
        file.amfVersion = int(*version);
        return true;
    }

    // There is no entry count: name, value and zero byte repeat until the data ends. In AMF3 the
    // names share the string table with the values, so a name may be a reference and a new one
    // takes an index.
    bool ReadBody(SolFile& file)
    {
        while (Left() > 0) {
            const std::optional<QString> name =
                file.amfVersion == 3 ? Amf3String() : Utf8(Number<quint16>());
            if (!name)
                return false;
            const std::optional<Value> value = file.amfVersion == 3 ? Amf3Value(0) : Amf0Value(0);
            if (!value)
                return false;
            const std::optional<quint8> pad = Number<quint8>();
            if (!pad)
                return false;
            // The zero also confirms that the value ended where its reader stopped; going on after
            // another byte would misread what follows.
            if (*pad != 0)
                return Fail(QStringLiteral("no zero byte after \"%1\"").arg(*name));
            file.entries.append({*name, value->type, value->summary});
        }
        return true;
    }

    // Takes an optional so that a length read can be passed straight in; if that failed, its error
    // is already recorded. A zero length gives an empty string, which is not a failure.
    template <typename Length> std::optional<QString> Utf8(std::optional<Length> length)
    {
        if (!length)
            return std::nullopt;
        const std::optional<QByteArray> raw = Take(*length);
        if (!raw)
            return std::nullopt;
        return QString::fromUtf8(*raw);
    }

    static QString Shortened(const QString& text)
    {
        return text.size() <= kSummaryLength ? text : text.left(kSummaryLength) + u'…';
    }

    // AMF0 ---------------------------------------------------------------------------------

    // Pairs of name and value up to the empty name and the object-end marker.
    std::optional<quint32> Amf0Members(int depth)
    {
        quint32 members = 0;
        for (;;) {
            const std::optional<QString> name = Utf8(Number<quint16>());
            if (!name)
                return std::nullopt;
            // An empty name ends the list only together with marker 0x09; before another byte it
            // is an error.
            if (name->isEmpty()) {
                const std::optional<quint8> end = Number<quint8>();
                if (!end)
                    return std::nullopt;
                if (*end != 0x09) {
                    Fail(QStringLiteral("no object end"));
                    return std::nullopt;
                }
                return members;
            }
            if (!Amf0Value(depth + 1))
                return std::nullopt;
            ++members;
        }
    }

    std::optional<Value> Amf0Container(const QString& type, int depth)
    {
        // Counted before its members are read, so a member can refer to the object that holds it.
        // Numbers follow the order in which containers start: an outer object is 0, the first one
        // inside it 1.
        ++m_amf0Objects;
        const std::optional<quint32> members = Amf0Members(depth);
        if (!members)
            return std::nullopt;
        return Value{type, Count(*members)};
    }

    // The marker of a value at depth; nothing (failed) where it lies too deep or the data ends.
    std::optional<quint8> Marker(int depth)
    {
        // Top-level values have depth 0, so depth 64 still passes and 65 fails. Both value readers
        // come through here before they recurse.
        if (depth > kMaxDepth) {
            Fail(QStringLiteral("nested too deep"));
            return std::nullopt;
        }
        return Number<quint8>();
    }

    // Reads one value and leaves the position just after it. Numbers, booleans and strings are
    // summarised by their content, containers by their member count, and the rest have an empty
    // summary.
    std::optional<Value> Amf0Value(int depth)
    {
        const std::optional<quint8> marker = Marker(depth);
        if (!marker)
            return std::nullopt;
        switch (*marker) {
        case 0x00: {
            const std::optional<double> number = Double();
            if (!number)
                return std::nullopt;
            // Fifteen significant digits show 0.1 as 0.1, where seventeen would give
            // 0.10000000000000001.
            return Value{QStringLiteral("number"), QString::number(*number, 'g', 15)};
        }
        case 0x01: {
            const std::optional<quint8> flag = Number<quint8>();
            if (!flag)
                return std::nullopt;
            return Value{QStringLiteral("boolean"),
                         *flag ? QStringLiteral("true") : QStringLiteral("false")};
        }
        case 0x02:
        case 0x0C: {
            // The two string markers differ in the width of the length: two bytes for 0x02, four
            // for 0x0C.
            const std::optional<QString> text = *marker == 0x02 ? Utf8(Number<quint16>())
                                                                : Utf8(Number<quint32>());
            if (!text)
                return std::nullopt;
            return Value{QStringLiteral("string"), Shortened(*text)};
        }
        case 0x03:
            return Amf0Container(QStringLiteral("object"), depth);
        case 0x05:
            return Value{QStringLiteral("null"), {}};
        case 0x06:
            return Value{QStringLiteral("undefined"), {}};
        case 0x07: {
            const std::optional<quint16> index = Number<quint16>();
            if (!index)
                return std::nullopt;
            // Indexes start at 0: with two containers begun, 0 and 1 pass and 2 fails. Only the
            // range is checked, as the containers themselves are not kept.
            if (*index >= m_amf0Objects) {
                Fail(QStringLiteral("reference to object %1 of %2").arg(*index).arg(m_amf0Objects));
                return std::nullopt;
            }
            return Value{QStringLiteral("reference"), {}};
        }
        case 0x08:
            // The count is a hint only; the pairs end at the object-end marker.
            if (!Number<quint32>())
                return std::nullopt;
            return Amf0Container(QStringLiteral("array"), depth);
        case 0x0A: {
            // This array shares the numbering of the objects. Its count is exact, with no end
            // marker; a count larger than the data ends in a failed read, since each value takes
            // at least one byte.
            ++m_amf0Objects;
            const std::optional<quint32> count = Number<quint32>();
            if (!count)
                return std::nullopt;
            for (quint32 i = 0; i < *count; ++i) {
                if (!Amf0Value(depth + 1))
                    return std::nullopt;
            }
            return Value{QStringLiteral("array"), Count(*count)};
        }
        case 0x0B:
            if (!Double() || !Number<qint16>())
                return std::nullopt;
            return Value{QStringLiteral("date"), {}};
        case 0x0F:
            if (!Utf8(Number<quint32>()))
                return std::nullopt;
            return Value{QStringLiteral("xml"), {}};
        case 0x10:
            // The class name is read past and dropped, so a typed object is listed like a plain
            // one.
            if (!Utf8(Number<quint16>()))
                return std::nullopt;
            return Amf0Container(QStringLiteral("object"), depth);
        case 0x11: {
            // An AMF3 value inside AMF0, with reference tables of its own.
            m_amf3Strings.clear();
            m_amf3Objects = 0;
            m_amf3Traits.clear();
            // The depth goes on counting, so a change of format does not restart the nesting
            // limit.
            return Amf3Value(depth + 1);
        }
        default:
            Fail(QStringLiteral("unknown AMF0 marker 0x%1").arg(*marker, 2, 16, QChar(u'0')));
            return std::nullopt;
        }
    }

    // AMF3 ---------------------------------------------------------------------------------

    // The variable-length 29-bit integer: up to three bytes of seven bits, then one of eight.
    std::optional<quint32> U29()
    {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::optional<quint8> byte = Number<quint8>();
            if (!byte)
                return std::nullopt;
            // The fourth byte has no continuation bit and gives all eight bits: 3 * 7 + 8 = 29.
            if (i == 3)
                return (value << 8) | *byte;
            // For 0x81 0x00 the first byte gives 1 and its high bit asks for more; the second
            // makes (1 << 7) | 0 = 128.
            value = (value << 7) | (*byte & 0x7F);
            if (!(*byte & 0x80))
                return value;
        }
        return value;
    }

    // The size is that of the table so far, so only references backwards pass. It must come before
    // a table is indexed.
    bool CheckReference(quint32 index, qsizetype tableSize, const char* table)
    {
        if (index < quint64(tableSize))
            return true;
        return Fail(QStringLiteral("%1 reference %2 of %3")
                        .arg(QLatin1String(table))
                        .arg(index)
                        .arg(tableSize));
    }

    std::optional<QString> Amf3String()
    {
        const std::optional<quint32> header = U29();
        if (!header)
            return std::nullopt;
        // The lowest bit tells the forms apart: 0x07 is an inline string of 7 >> 1 = 3 bytes, 0x00
        // a reference to entry 0.
        if (!(*header & 1)) {
            if (!CheckReference(*header >> 1, m_amf3Strings.size(), "string"))
                return std::nullopt;
            return m_amf3Strings[*header >> 1];
        }
        const std::optional<QString> text = Utf8(std::optional<quint32>(*header >> 1));
        // Empty strings take no table entry; adding them would shift the index of each later
        // string.
        if (text && !text->isEmpty())
            m_amf3Strings.append(*text);
        return text;
    }

    // The header of a value that may be an object reference.
    struct Inline {
        // False when the header could not be read or its reference is out of range. The error is
        // then recorded and the other fields must not be used.
        bool read = false;
        bool reference = false;
        // The inline value's count or length.
        quint32 size = 0;
    };

    Inline Amf3Inline()
    {
        const std::optional<quint32> header = U29();
        if (!header)
            return {};
        if (!(*header & 1))
            return {CheckReference(*header >> 1, m_amf3Objects, "object"), true, 0};
        // An inline value takes an object number even if nothing refers to it; without this, later
        // references would be checked against too small a table.
        ++m_amf3Objects;
        return {true, false, *header >> 1};
    }

    // Bytes that follow a header: a length of bytes, or count items of itemSize.
    std::optional<Value> Amf3Sized(const QString& type, qint64 itemSize, bool fixedFlag)
    {
        const Inline size = Amf3Inline();
        if (!size.read)
            return std::nullopt;
        if (size.reference)
            return Value{QStringLiteral("reference"), {}};
        // Numeric vectors have a flag byte between count and items. Header 0x05 with an itemSize
        // of 4 means two items: the flag, then 8 bytes.
        if (fixedFlag && !Number<quint8>())
            return std::nullopt;
        if (!Take(qint64(size.size) * itemSize))
            return std::nullopt;
        return Value{type, itemSize == 1 ? QString() : Count(size.size)};
    }

    // Name/value pairs up to an empty name, as an array's associative part and an object's
    // dynamic members are written; how many.
    std::optional<quint32> Amf3NamedMembers(int depth)
    {
        quint32 members = 0;
        for (;;) {
            const std::optional<QString> name = Amf3String();
            if (!name)
                return std::nullopt;
            if (name->isEmpty())
                return members;
            if (!Amf3Value(depth + 1))
                return std::nullopt;
            ++members;
        }
    }

    // The header counts only the unnamed items, yet the named pairs come before them. Header 0x05
    // followed by one named pair means two more values and a summary of 3.
    std::optional<Value> Amf3Array(int depth)
    {
        const Inline count = Amf3Inline();
        if (!count.read)
            return std::nullopt;
        if (count.reference)
            return Value{QStringLiteral("reference"), {}};
        const std::optional<quint32> named = Amf3NamedMembers(depth);
        if (!named)
            return std::nullopt;
        const quint32 members = count.size + *named;
        for (quint32 i = 0; i < count.size; ++i) {
            if (!Amf3Value(depth + 1))
                return std::nullopt;
        }
        return Value{QStringLiteral("array"), Count(members)};
    }

    // What is needed to walk a later object that refers to the same traits. Member names are left
    // out because only their number is reported.
    struct Traits {
        bool dynamic = false;
        quint32 sealed = 0;
    };

    // From the lowest bit up, the header holds: inline object, inline traits, externalizable,
    // dynamic, then the sealed count. 0x2B has bits 0, 1 and 3 set and 0x2B >> 4 = 2 sealed
    // members. With bit 1 clear the rest is a traits index, so 0x05 refers to entry 1.
    std::optional<Traits> Amf3Traits(quint32 header)
    {
        if (!(header & 2)) {
            if (!CheckReference(header >> 2, m_amf3Traits.size(), "traits"))
                return std::nullopt;
            return m_amf3Traits[header >> 2];
        }
        // Such an object's content is laid out by its own class and states no length here, so the
        // data after it could not be found.
        if (header & 4) {
            Fail(QStringLiteral("externalizable object"));
            return std::nullopt;
        }
        const Traits traits{(header & 8) != 0, header >> 4};
        // The class name and member names are dropped, but reading them through Amf3String keeps
        // the string table in step for later references.
        if (!Amf3String())
            return std::nullopt;
        for (quint32 i = 0; i < traits.sealed; ++i) {
            if (!Amf3String())
                return std::nullopt;
        }
        m_amf3Traits.append(traits);
        return traits;
    }

    std::optional<Value> Amf3Object(int depth)
    {
        // Amf3Inline does not fit here, because the bits above the lowest describe traits and not
        // a size. The reference check and the object count are therefore repeated below.
        const std::optional<quint32> header = U29();
        if (!header)
            return std::nullopt;
        if (!(*header & 1)) {
            if (!CheckReference(*header >> 1, m_amf3Objects, "object"))
                return std::nullopt;
            return Value{QStringLiteral("reference"), {}};
        }
        ++m_amf3Objects;
        const std::optional<Traits> traits = Amf3Traits(*header);
        if (!traits)
            return std::nullopt;
        // Sealed values come first and without names, in the order of the traits; named dynamic
        // members follow only if the traits allow them.
        for (quint32 i = 0; i < traits->sealed; ++i) {
            if (!Amf3Value(depth + 1))
                return std::nullopt;
        }
        const std::optional<quint32> dynamic =
            traits->dynamic ? Amf3NamedMembers(depth) : std::optional<quint32>(0);
        if (!dynamic)
            return std::nullopt;
        return Value{QStringLiteral("object"), Count(traits->sealed + *dynamic)};
    }

    std::optional<Value> Amf3Vector(int depth)
    {
        const Inline count = Amf3Inline();
        if (!count.read)
            return std::nullopt;
        if (count.reference)
            return Value{QStringLiteral("reference"), {}};
        // A flag byte, then the item type's name, which may enter the string table and so cannot
        // be passed over as plain bytes.
        if (!Number<quint8>() || !Amf3String())
            return std::nullopt;
        for (quint32 i = 0; i < count.size; ++i) {
            if (!Amf3Value(depth + 1))
                return std::nullopt;
        }
        return Value{QStringLiteral("vector"), Count(count.size)};
    }

    std::optional<Value> Amf3Dictionary(int depth)
    {
        const Inline count = Amf3Inline();
        if (!count.read)
            return std::nullopt;
        if (count.reference)
            return Value{QStringLiteral("reference"), {}};
        if (!Number<quint8>())
            return std::nullopt;
        for (quint32 i = 0; i < count.size; ++i) {
            // The count is of pairs; the left-to-right || reads the key before its value.
            if (!Amf3Value(depth + 1) || !Amf3Value(depth + 1))
                return std::nullopt;
        }
        return Value{QStringLiteral("dictionary"), Count(count.size)};
    }

    std::optional<Value> Amf3Value(int depth)
    {
        const std::optional<quint8> marker = Marker(depth);
        if (!marker)
            return std::nullopt;
        switch (*marker) {
        case 0x00:
            return Value{QStringLiteral("undefined"), {}};
        case 0x01:
            return Value{QStringLiteral("null"), {}};
        case 0x02:
        case 0x03:
            return Value{QStringLiteral("boolean"),
                         *marker == 0x03 ? QStringLiteral("true") : QStringLiteral("false")};
        case 0x04: {
            // 0x0FFFFFFF is the largest value, 268435455. 0x1FFFFFFF has the sign bit 0x10000000
            // set and becomes 536870911 - 536870912 = -1.
            const std::optional<quint32> bits = U29();
            if (!bits)
                return std::nullopt;
            // 29 bits, signed.
            const qint32 number = (*bits & 0x10000000) ? qint32(*bits) - 0x20000000 : *bits;
            return Value{QStringLiteral("integer"), QString::number(number)};
        }
        case 0x05: {
            const std::optional<double> number = Double();
            if (!number)
                return std::nullopt;
            return Value{QStringLiteral("number"), QString::number(*number, 'g', 15)};
        }
        case 0x06: {
            const std::optional<QString> text = Amf3String();
            if (!text)
                return std::nullopt;
            return Value{QStringLiteral("string"), Shortened(*text)};
        }
        case 0x07:
        case 0x0B:
            return Amf3Sized(QStringLiteral("xml"), 1, false);
        case 0x08: {
            const Inline date = Amf3Inline();
            // Only the header's reference bit matters here; an inline date is one double. A
            // reference reached through this marker is still listed as a date.
            if (!date.read || (!date.reference && !Double()))
                return std::nullopt;
            return Value{QStringLiteral("date"), {}};
        }
        case 0x09:
            return Amf3Array(depth);
        case 0x0A:
            return Amf3Object(depth);
        case 0x0C:
            return Amf3Sized(QStringLiteral("bytearray"), 1, false);
        case 0x0D:
        case 0x0E:
            return Amf3Sized(QStringLiteral("vector"), 4, true);
        case 0x0F:
            return Amf3Sized(QStringLiteral("vector"), 8, true);
        case 0x10:
            return Amf3Vector(depth);
        case 0x11:
            return Amf3Dictionary(depth);
        default:
            Fail(QStringLiteral("unknown AMF3 marker 0x%1").arg(*marker, 2, 16, QChar(u'0')));
            return std::nullopt;
        }
    }

    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    QString m_error;
    quint32 m_amf0Objects = 0;
    QList<QString> m_amf3Strings;
    // One numbering shared by objects, arrays, vectors, dictionaries, dates, xml and byte arrays.
    quint32 m_amf3Objects = 0;
    QList<Traits> m_amf3Traits;
};

} // namespace

SolReading ReadSol(const QByteArray& bytes)
{
    return SolReader(bytes).Read();
}

} // namespace cleaner
