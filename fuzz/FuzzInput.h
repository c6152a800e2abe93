#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// Reads a fuzzer's input front to back: fixed-size values first, the rest as bytes.
// Past the end every read gives zeros, so a target never has to check lengths.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    uint8_t byte() { return m_offset < m_size ? m_data[m_offset++] : 0; }
    uint16_t word() { return uint16_t(byte() << 8 | byte()); }
    // The bytes up to the next 0 byte (which is skipped), or up to the end.
    QByteArray field()
    {
        const size_t start = m_offset;
        while (m_offset < m_size && m_data[m_offset] != 0)
            ++m_offset;
        const QByteArray value(reinterpret_cast<const char *>(m_data + start), qsizetype(m_offset - start));
        if (m_offset < m_size)
            ++m_offset;
        return value;
    }
    QByteArray rest()
    {
        const QByteArray value(reinterpret_cast<const char *>(m_data + m_offset), qsizetype(m_size - m_offset));
        m_offset = m_size;
        return value;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_offset = 0;
};
