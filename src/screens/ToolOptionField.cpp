#include "ToolOptionField.h"

#include <cmath>
#include <unistd.h>

namespace {

QString numberText(double value)
{
    return QString::number(value, 'g', 10);
}

const ToolOptionField *fieldOf(std::span<const ToolOptionField> fields, const QString &key)
{
    for (const ToolOptionField &field : fields) {
        if (key == QLatin1String(field.key))
            return &field;
    }
    return nullptr;
}

} // namespace

QStringList ToolOptionField::choices() const
{
    return kind == Choice ? QString::fromLatin1(valueName).split(u' ') : QStringList();
}

double ToolOptionField::lowestAllowed() const
{
    // Short intervals flood; like the kernel's own rule for raw sockets, only root may.
    if (privilegedMinimum >= 0 && ::geteuid() == 0)
        return privilegedMinimum;
    return minimum;
}

QString ToolOptionField::check(const QString &text) const
{
    if (kind == Choice) {
        if (choices().contains(text))
            return {};
        return QStringLiteral("%1 \"%2\" is not one of %3").arg(flag(), text, choices().join(QStringLiteral(", ")));
    }
    if (kind == Flag)
        return text == u"1" ? QString() : QStringLiteral("%1 takes no value").arg(flag());
    if (kind == Text) {
        const QString refusal = checkText ? checkText(text) : QString();
        return refusal.isEmpty() ? QString() : QStringLiteral("%1 \"%2\" %3").arg(flag(), text, refusal);
    }
    bool isNumber = false;
    const double value = kind == Whole ? double(text.toLongLong(&isNumber)) : text.toDouble(&isNumber);
    const QString unit = kind == Seconds ? QStringLiteral(" s") : QString();
    if (!isNumber || !std::isfinite(value))
        return QStringLiteral("%1 \"%2\" is not %3").arg(flag(), text,
                                                         kind == Whole ? QStringLiteral("a whole number")
                                                                       : QStringLiteral("a number of seconds"));
    const double lowest = lowestAllowed();
    if (value < lowest) {
        QString refusal = QStringLiteral("%1 %2 is below the smallest value, %3%4").arg(flag(), numberText(value),
                                                                                     numberText(lowest), unit);
        if (lowest > privilegedMinimum && privilegedMinimum >= 0)
            refusal += QStringLiteral(" (%1%2 for root)").arg(numberText(privilegedMinimum), unit);
        return refusal;
    }
    if (value > maximum)
        return QStringLiteral("%1 %2 is above the largest value, %3%4").arg(flag(), numberText(value),
                                                                            numberText(maximum), unit);
    return {};
}

QString ToolOptionField::checkAll(std::span<const ToolOptionField> fields, const CToolOptions &options)
{
    for (const auto &[key, value] : options.values()) {
        const ToolOptionField *field = fieldOf(fields, key);
        const QString refusal = field ? field->check(value) : QStringLiteral("no option %1").arg(key);
        if (!refusal.isEmpty())
            return refusal;
    }
    return {};
}

CToolOptions ToolOptionField::offeredOptions(std::span<const ToolOptionField> fields, const CToolOptions &options,
                                             const QString &host)
{
    CToolOptions offered = options;
    for (const ToolOptionField &field : fields) {
        if (!field.isOfferedFor(host))
            offered.set(QLatin1String(field.key), QString());
    }
    return offered;
}

CToolOptions ToolOptionField::normalised(std::span<const ToolOptionField> fields, const CToolOptions &options)
{
    CToolOptions kept = options;
    for (const auto &[key, value] : options.values()) {
        const ToolOptionField *field = fieldOf(fields, key);
        const bool isDefault = field && *field->defaultText
            && (field->kind == Choice ? value == QLatin1String(field->defaultText)
                : field->kind == Text ? value.compare(QLatin1String(field->defaultText), Qt::CaseInsensitive) == 0
                                      : value.toDouble() == QByteArray(field->defaultText).toDouble());
        if (!field || isDefault || !field->check(value).isEmpty())
            kept.set(key, QString());
    }
    return kept;
}
