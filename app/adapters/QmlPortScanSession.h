#pragma once

#include "QmlToolSession.h"
#include "platform/ui/CPortScanUI.h"

class CPortScanViewController;

// The Port scan screen's view role: the tool session plus the port field, the current
// port display and the progress overlay.
class QmlPortScanSession : public QmlToolSession, public CPortScanUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PortScanSession)
    QML_UNCREATABLE("the shell makes one for each Port scan screen")
    Q_PROPERTY(QString portText READ portText WRITE setPortText NOTIFY portTextChanged)
    Q_PROPERTY(QString portPlaceholder READ portPlaceholder CONSTANT)
    Q_PROPERTY(QString currentPortLabel READ currentPortLabel CONSTANT)
    Q_PROPERTY(QString openPortsText MEMBER m_openPortsText NOTIFY portStateChanged)
    Q_PROPERTY(bool portEnabled MEMBER m_portEnabled NOTIFY portStateChanged)
    Q_PROPERTY(QString currentPort MEMBER m_currentPort NOTIFY portStateChanged)
    Q_PROPERTY(QString progressText MEMBER m_progressText NOTIFY portStateChanged)
    Q_PROPERTY(bool progressShown MEMBER m_progressShown NOTIFY portStateChanged)
public:
    QmlPortScanSession(std::weak_ptr<CPortScanViewController> controller, std::function<void()> close, bool tablet);

    QString portPlaceholder() const;
    QString currentPortLabel() const;

    // CPortScanUI
    QString portText() const override { return m_portText; }
    void setPortText(const QString &text) override;
    void setPortFieldEnabled(bool enabled) override;
    void setCurrentPortText(const QString &text) override;
    void setOpenPortsText(const QString &text) override;
    void showProgress(const QString &text) override;
    void hideProgress() override;

signals:
    void portTextChanged();
    void portStateChanged();

private:
    QString m_portText;
    bool m_portEnabled = true;
    QString m_currentPort;
    QString m_openPortsText;
    QString m_progressText;
    bool m_progressShown = false;
};
