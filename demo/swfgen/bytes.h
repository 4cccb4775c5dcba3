#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Little-endian byte and bit writers for the SWF file format: whole fields are written
// byte-aligned, the packed records (rectangles, matrices, shape records) bit by bit, most
// significant bit first.
namespace swfgen {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
public:
    void U8(std::uint8_t value) { m_bytes.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    // A string followed by its terminating zero byte; SWF 6 and later read it as UTF-8.
    void String(const std::string& text);
    void Append(const Bytes& bytes);

    const Bytes& Data() const { return m_bytes; }
    std::size_t Size() const { return m_bytes.size(); }

private:
    Bytes m_bytes;
};

class BitWriter {
public:
    void Unsigned(std::uint32_t value, int bits);
    void Signed(std::int32_t value, int bits);
    // Pads the last byte with zero bits and returns every byte written.
    Bytes Finish();

private:
    Bytes m_bytes;
    int m_used = 8; // bits used in the last byte
};

// The fewest bits a signed field needs to hold every value.
int SignedBits(std::initializer_list<std::int32_t> values);

} // namespace swfgen
