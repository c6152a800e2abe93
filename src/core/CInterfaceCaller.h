#pragma once

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <optional>

class CInterfaceCaller;
class QNetworkReply;

// Hears the one answer of a service request.
class CInterfaceCallerDelegate
{
public:
    virtual ~CInterfaceCallerDelegate() = default;
    // The parsed JSON of the answer (a top-level number or text included), or nothing
    // when the request could not be made, failed (an HTTP error status included), timed
    // out or did not parse.
    virtual void InterfaceCallerEndWithData(CInterfaceCaller *caller, const std::optional<QJsonValue> &data) = 0;
};

// One POST of a small JSON service: the cache is never used, the body (when given) goes
// as UTF-8 "text/json", and the delegate hears exactly once. The caller deletes itself
// after telling its delegate; a delegate that goes first must call detach().
class CInterfaceCaller : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 30000;

    // Starts the request and returns at once.
    static CInterfaceCaller *post(const QUrl &url, const QString &body, CInterfaceCallerDelegate *delegate,
                                  int timeoutMs = kTimeoutMs);
    // The delegate is no longer told.
    void detach() { m_delegate = nullptr; }

    // The JSON value of an answer body, top-level fragments allowed; nothing when the
    // bytes are not one JSON value.
    static std::optional<QJsonValue> parseAnswer(const QByteArray &bytes);

private:
    CInterfaceCaller(CInterfaceCallerDelegate *delegate);
    void start(const QUrl &url, const QString &body, int timeoutMs);
    void finished();
    void endWith(const std::optional<QJsonValue> &data);

    CInterfaceCallerDelegate *m_delegate;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_buffer;
};
