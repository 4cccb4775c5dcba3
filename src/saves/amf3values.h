#pragma once

#include "saves/amfinput.h"

#include <QList>

namespace saves {

// AMF3 values as a SharedObject holds them, with the reference tables of strings, objects and
// traits that AMF3 keeps for the whole file.
class Amf3Values {
public:
    explicit Amf3Values(AmfInput& in) : m_in(in) {}

    // Empties the reference tables, as an AMF3 value inside AMF0 starts its own.
    void Restart()
    {
        m_amf3Strings.clear();
        m_amf3Objects = 0;
        m_amf3Traits.clear();
    }

    // The variable-length 29-bit integer: up to three bytes of seven bits, then one of eight.
    std::optional<quint32> U29()
    {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::optional<quint8> byte = m_in.Number<quint8>();
            if (!byte)
                return std::nullopt;
            if (i == 3)
                return (value << 8) | *byte;
            value = (value << 7) | (*byte & 0x7F);
            if (!(*byte & 0x80))
                return value;
        }
        return value;
    }

    bool CheckReference(quint32 index, qsizetype tableSize, const char* table)
    {
        if (index < quint64(tableSize))
            return true;
        return m_in.Fail(QStringLiteral("%1 reference %2 of %3")
                             .arg(QLatin1String(table))
                             .arg(index)
                             .arg(tableSize));
    }

    std::optional<QString> Amf3String()
    {
        const std::optional<quint32> header = U29();
        if (!header)
            return std::nullopt;
        if (!(*header & 1)) {
            if (!CheckReference(*header >> 1, m_amf3Strings.size(), "string"))
                return std::nullopt;
            return m_amf3Strings[*header >> 1];
        }
        const std::optional<QString> text = m_in.Utf8(std::optional<quint32>(*header >> 1));
        if (text && !text->isEmpty())
            m_amf3Strings.append(*text);
        return text;
    }

    // The header of a value that may be an object reference.
    struct Inline {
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
        ++m_amf3Objects;
        return {true, false, *header >> 1};
    }

    // Bytes that follow a header: a length of bytes, or count items of itemSize.
    std::optional<AmfValue> Amf3Sized(const QString& type, qint64 itemSize, bool fixedFlag)
    {
        const Inline size = Amf3Inline();
        if (!size.read)
            return std::nullopt;
        if (size.reference)
            return AmfValue{QStringLiteral("reference"), {}};
        if (fixedFlag && !m_in.Number<quint8>())
            return std::nullopt;
        if (!m_in.Take(qint64(size.size) * itemSize))
            return std::nullopt;
        return AmfValue{type, itemSize == 1 ? QString() : MemberCount(size.size)};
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

    std::optional<AmfValue> Amf3Array(int depth)
    {
        const Inline count = Amf3Inline();
        if (!count.read)
            return std::nullopt;
        if (count.reference)
            return AmfValue{QStringLiteral("reference"), {}};
        const std::optional<quint32> named = Amf3NamedMembers(depth);
        if (!named)
            return std::nullopt;
        const quint32 members = count.size + *named;
        for (quint32 i = 0; i < count.size; ++i) {
            if (!Amf3Value(depth + 1))
                return std::nullopt;
        }
        return AmfValue{QStringLiteral("array"), MemberCount(members)};
    }

    struct Traits {
        bool dynamic = false;
        quint32 sealed = 0;
    };

    std::optional<Traits> Amf3Traits(quint32 header)
    {
        if (!(header & 2)) {
            if (!CheckReference(header >> 2, m_amf3Traits.size(), "traits"))
                return std::nullopt;
            return m_amf3Traits[header >> 2];
        }
        if (header & 4) {
            m_in.Fail(QStringLiteral("externalizable object"));
            return std::nullopt;
        }
        const Traits traits{(header & 8) != 0, header >> 4};
        if (!Amf3String())
            return std::nullopt;
        for (quint32 i = 0; i < traits.sealed; ++i) {
            if (!Amf3String())
                return std::nullopt;
        }
        m_amf3Traits.append(traits);
        return traits;
    }

    std::optional<AmfValue> Amf3Object(int depth)
    {
        const std::optional<quint32> header = U29();
        if (!header)
            return std::nullopt;
        if (!(*header & 1)) {
            if (!CheckReference(*header >> 1, m_amf3Objects, "object"))
                return std::nullopt;
            return AmfValue{QStringLiteral("reference"), {}};
        }
        ++m_amf3Objects;
        const std::optional<Traits> traits = Amf3Traits(*header);
        if (!traits)
            return std::nullopt;
        for (quint32 i = 0; i < traits->sealed; ++i) {
            if (!Amf3Value(depth + 1))
                return std::nullopt;
        }
        const std::optional<quint32> dynamic =
            traits->dynamic ? Amf3NamedMembers(depth) : std::optional<quint32>(0);
        if (!dynamic)
            return std::nullopt;
        return AmfValue{QStringLiteral("object"), MemberCount(traits->sealed + *dynamic)};
    }

    std::optional<AmfValue> Amf3Vector(int depth)
    {
        const Inline count = Amf3Inline();
        if (!count.read)
            return std::nullopt;
        if (count.reference)
            return AmfValue{QStringLiteral("reference"), {}};
        if (!m_in.Number<quint8>() || !Amf3String())
            return std::nullopt;
        for (quint32 i = 0; i < count.size; ++i) {
            if (!Amf3Value(depth + 1))
                return std::nullopt;
        }
        return AmfValue{QStringLiteral("vector"), MemberCount(count.size)};
    }

    std::optional<AmfValue> Amf3Dictionary(int depth)
    {
        const Inline count = Amf3Inline();
        if (!count.read)
            return std::nullopt;
        if (count.reference)
            return AmfValue{QStringLiteral("reference"), {}};
        if (!m_in.Number<quint8>())
            return std::nullopt;
        for (quint32 i = 0; i < count.size; ++i) {
            if (!Amf3Value(depth + 1) || !Amf3Value(depth + 1))
                return std::nullopt;
        }
        return AmfValue{QStringLiteral("dictionary"), MemberCount(count.size)};
    }

    std::optional<AmfValue> Amf3Value(int depth)
    {
        const std::optional<quint8> marker = m_in.Marker(depth);
        if (!marker)
            return std::nullopt;
        switch (*marker) {
        case 0x00:
            return AmfValue{QStringLiteral("undefined"), {}};
        case 0x01:
            return AmfValue{QStringLiteral("null"), {}};
        case 0x02:
        case 0x03:
            return AmfValue{QStringLiteral("boolean"),
                            *marker == 0x03 ? QStringLiteral("true") : QStringLiteral("false")};
        case 0x04: {
            const std::optional<quint32> bits = U29();
            if (!bits)
                return std::nullopt;
            // 29 bits, signed.
            const qint32 number = (*bits & 0x10000000) ? qint32(*bits) - 0x20000000 : *bits;
            return AmfValue{QStringLiteral("integer"), QString::number(number)};
        }
        case 0x05: {
            const std::optional<double> number = m_in.Double();
            if (!number)
                return std::nullopt;
            return AmfValue{QStringLiteral("number"), QString::number(*number, 'g', 15)};
        }
        case 0x06: {
            const std::optional<QString> text = Amf3String();
            if (!text)
                return std::nullopt;
            return AmfValue{QStringLiteral("string"), ShortenedSummary(*text)};
        }
        case 0x07:
        case 0x0B:
            return Amf3Sized(QStringLiteral("xml"), 1, false);
        case 0x08: {
            const Inline date = Amf3Inline();
            if (!date.read || (!date.reference && !m_in.Double()))
                return std::nullopt;
            return AmfValue{QStringLiteral("date"), {}};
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
            m_in.Fail(QStringLiteral("unknown AMF3 marker 0x%1").arg(*marker, 2, 16, QChar(u'0')));
            return std::nullopt;
        }
    }

private:
    AmfInput& m_in;
    QList<QString> m_amf3Strings;
    quint32 m_amf3Objects = 0;
    QList<Traits> m_amf3Traits;
};

} // namespace saves
