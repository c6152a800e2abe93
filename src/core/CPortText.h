#pragma once

#include <QString>
#include <cstdint>

// A port specification as tasks and servers keep it: absent or "0" (no port), a single
// port, or a range "first-last". Numbers are read from leading decimal digits, 0 when
// there are none.
class CPortText
{
public:
    enum Kind : int32_t { None = 0, Single = 1, Range = 2 };

    static int32_t kind(const QString &text);
    static uint32_t single(const QString &text);   // 0 unless the kind is Single
    static uint32_t rangeMin(const QString &text); // part before the first "-", else 0
    static uint32_t rangeMax(const QString &text); // part after the first "-", else 0
    static QString singleText(uint32_t port);
    static QString rangeText(uint32_t from, uint32_t to);
    static uint32_t leadingNumber(QStringView text);
};
