#include "QmlBanner.h"

#include "QmlAppShell.h"

QmlBanner *QmlBanner::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlAppShell::keptByShell(QmlAppShell::forEngine(engine)->banner());
}

QmlBanner::QmlBanner(QObject *parent) : QObject(parent)
{
    m_hide.setSingleShot(true);
    connect(&m_hide, &QTimer::timeout, this, [this] {
        m_shown = false;
        emit changed();
    });
}

void QmlBanner::showBanner(const QString &text, const QString &detail, std::chrono::milliseconds duration)
{
    m_text = text;
    m_detail = detail;
    m_shown = true;
    m_hide.start(duration);
    emit changed();
}
