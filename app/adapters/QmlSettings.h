#pragma once

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The settings page's view of the user's settings: each one with its name, value and
// built-in value; a change is checked and stored at once. A refused value stays what the
// page shows, with the reason, until it is fixed or cancelled, even when the page is
// opened again.
class QmlSettings : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON
    // The transcript's text size in percent of its own (Ctrl + and Ctrl -), kept for the
    // next start.
    Q_PROPERTY(int transcriptZoom READ transcriptZoom NOTIFY transcriptZoomChanged)
public:
    using QObject::QObject;

    int transcriptZoom() const;
    // One step larger (1) or smaller (-1), within 50 % and 300 %; 0 goes back to 100 %.
    Q_INVOKABLE void zoomTranscript(int step);

    // One map per setting: key, label, value (the refused one while there is one),
    // builtIn, problem (why that value was refused, or empty) and advanced (a setting
    // that only an unusual setup needs).
    Q_INVOKABLE QVariantList entries() const;
    Q_INVOKABLE QString value(const QString &key) const;
    // Stores the value; returns why it was refused, or an empty text when stored.
    Q_INVOKABLE QString change(const QString &key, const QString &value);
    // Drops a refused value; gives the stored one.
    Q_INVOKABLE QString cancel(const QString &key);

signals:
    void transcriptZoomChanged();

private:
    struct Refused
    {
        QString value;
        QString problem;
    };
    QHash<QString, Refused> m_refused;
};
