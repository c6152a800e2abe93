#pragma once

#include "platform/CBanner.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The drop-down banner of the window: the page shows it over either frame while
// `shown` holds; it hides itself when its time is up.
class QmlBanner : public QObject, public CBannerPresenter
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BannerModel)
    QML_SINGLETON
    Q_PROPERTY(QString text MEMBER m_text NOTIFY changed)
    Q_PROPERTY(QString detail MEMBER m_detail NOTIFY changed)
    Q_PROPERTY(bool shown MEMBER m_shown NOTIFY changed)
public:
    // No default constructor: Qt 6.4 would make a second banner with it instead of
    // asking create() for the shell's.
    explicit QmlBanner(QObject *parent);
    // The views see the shell's banner.
    static QmlBanner *create(QQmlEngine *engine, QJSEngine *);
    void showBanner(const QString &text, const QString &detail, std::chrono::milliseconds duration) override;

signals:
    void changed();

private:
    QString m_text, m_detail;
    bool m_shown = false;
    QTimer m_hide;
};
