#include "bytes.h"

#include <algorithm>
#include <utility>

namespace swfgen {

void ByteWriter::U16(std::uint16_t value)
{
    U8(value & 0xff);
    U8(value >> 8);
}

void ByteWriter::U32(std::uint32_t value)
{
    U16(value & 0xffff);
    U16(value >> 16);
}

void ByteWriter::String(const std::string& text)
{
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    U8(0);
}

void ByteWriter::Append(const Bytes& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void BitWriter::Unsigned(std::uint32_t value, int bits)
{
    for (int bit = bits - 1; bit >= 0; --bit) {
        if (m_used == 8) {
            m_bytes.push_back(0);
            m_used = 0;
        }
        if ((value >> bit) & 1u)
            m_bytes.back() |= std::uint8_t(0x80u >> m_used);
        ++m_used;
    }
}

void BitWriter::Signed(std::int32_t value, int bits)
{
    Unsigned(std::uint32_t(value) & ((bits == 32 ? 0u : 1u << bits) - 1u), bits);
}

Bytes BitWriter::Finish()
{
    m_used = 8;
    return std::exchange(m_bytes, {});
}

int SignedBits(std::initializer_list<std::int32_t> values)
{
    int bits = 1;
    for (const std::int32_t value : values) {
        const std::int32_t magnitude = value < 0 ? ~value : value;
        int needed = 1; // the sign bit
        while ((magnitude >> (needed - 1)) != 0)
            ++needed;
        bits = std::max(bits, needed);
    }
    return bits;
}

} // namespace swfgen
