#include "QmlSettings.h"

#include "Common/LocalizedStrings.h"
#include "platform/CUserDefaults.h"

#include <algorithm>

namespace {

const QString kTranscriptZoomKey = QStringLiteral("view/transcript_zoom");
constexpr int kZoomStep = 10;
constexpr int kSmallestZoom = 50;
constexpr int kLargestZoom = 300;

} // namespace

QVariantList QmlSettings::entries() const
{
    QVariantList list;
    for (const CSetting &setting : CUserDefaults::settings()) {
        const QString key = QString::fromLatin1(setting.key);
        const Refused refused = m_refused.value(key, {CUserDefaults::settingValue(key), QString()});
        list << QVariantMap{{QStringLiteral("key"), key},
                            {QStringLiteral("label"), LocalizedStrings::text(QString::fromLatin1(setting.labelKey))},
                            {QStringLiteral("value"), refused.value},
                            {QStringLiteral("builtIn"), CUserDefaults::builtInValue(key)},
                            {QStringLiteral("problem"), refused.problem},
                            // The addresses of the store page and the start-up service.
                            {QStringLiteral("advanced"), setting.kind == CSetting::WebAddress}};
    }
    return list;
}

QString QmlSettings::value(const QString &key) const
{
    return CUserDefaults::settingValue(key);
}

QString QmlSettings::change(const QString &key, const QString &value)
{
    const QString problem = CUserDefaults::changeSetting(key, value);
    if (problem.isEmpty())
        m_refused.remove(key);
    else
        m_refused.insert(key, {value, problem});
    return problem;
}

QString QmlSettings::cancel(const QString &key)
{
    m_refused.remove(key);
    return value(key);
}

int QmlSettings::transcriptZoom() const
{
    return std::clamp(CUserDefaults::value(kTranscriptZoomKey, 100).toInt(), kSmallestZoom, kLargestZoom);
}

void QmlSettings::zoomTranscript(int step)
{
    const int zoom = step == 0 ? 100 : std::clamp(transcriptZoom() + step * kZoomStep, kSmallestZoom, kLargestZoom);
    if (zoom != transcriptZoom() && CUserDefaults::setValue(kTranscriptZoomKey, zoom))
        emit transcriptZoomChanged();
}
