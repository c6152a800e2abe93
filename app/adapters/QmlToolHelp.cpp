#include "QmlToolHelp.h"

#include "Common/LocalizedStrings.h"
#include "screens/ToolCatalog.h"

#include <QVariantMap>
#include <algorithm>

QmlToolHelp::QmlToolHelp(QObject *parent) : QObject(parent)
{
    for (const CRootViewController::Feature &feature : ToolCatalog::menuFeatures()) {
        if (ToolCatalog::help(feature.name))
            m_tools << QVariantMap{{QStringLiteral("name"), feature.name},
                                   {QStringLiteral("title"), LocalizedStrings::text(feature.titleKey)}};
    }
}

bool QmlToolHelp::show(const QString &name)
{
    const std::optional<ToolHelp> page = ToolCatalog::help(name);
    const auto tool = std::find_if(m_tools.cbegin(), m_tools.cend(),
                                   [&](const QVariant &entry) { return entry.toMap().value(QStringLiteral("name")) == name; });
    if (!page || tool == m_tools.cend())
        return false;
    m_title = LocalizedStrings::format(QStringLiteral("Help_Title_Key"), tool->toMap().value(QStringLiteral("title")).toString());
    m_summary = page->summary;
    QStringList fields;
    for (const auto &[field, meaning] : page->fields)
        fields << QStringLiteral("<b>%1</b><br>%2").arg(field.toHtmlEscaped(), meaning.toHtmlEscaped());
    m_fields = fields.join(QStringLiteral("<br><br>"));
    m_results = page->results;
    emit pageChanged();
    return true;
}

void QmlToolHelp::close()
{
    m_title.clear();
    emit pageChanged();
}
