#include "BuildNumber.h"

namespace {
QString &stored()
{
    static QString number = QStringLiteral("0");
    return number;
}
} // namespace

QString BuildNumber::text()
{
    return stored();
}

void BuildNumber::set(const QString &number)
{
    stored() = number;
}
