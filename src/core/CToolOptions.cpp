#include "CToolOptions.h"

#include <QUrlQuery>

CToolOptions CToolOptions::fromStorageText(const QString &text)
{
    CToolOptions options;
    const QUrlQuery query(text);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        options.set(key, value);
    return options;
}

QString CToolOptions::storageText() const
{
    QUrlQuery query;
    for (const auto &[key, value] : m_values)
        query.addQueryItem(key, value);
    return query.toString(QUrl::FullyEncoded);
}

QString CToolOptions::value(const QString &key, const QString &fallback) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? fallback : found->second;
}

double CToolOptions::number(const QString &key, double fallback) const
{
    bool isNumber = false;
    const double parsed = value(key).toDouble(&isNumber);
    return isNumber ? parsed : fallback;
}

void CToolOptions::set(const QString &key, const QString &value)
{
    if (key.isEmpty())
        return;
    if (value.isEmpty())
        m_values.erase(key);
    else
        m_values[key] = value;
}
