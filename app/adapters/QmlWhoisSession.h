#pragma once

#include "QmlToolSession.h"
#include "platform/ui/CWhoisServerUI.h"

class CWhoisViewController;

// The Whois screen's view role: the tool session plus the server field and its list.
class QmlWhoisSession : public QmlToolSession, public CWhoisServerUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WhoisSession)
    QML_UNCREATABLE("the shell makes one for each Whois screen")
    Q_PROPERTY(QString serverText READ serverText WRITE setServerText NOTIFY serverTextChanged)
    Q_PROPERTY(QString serverPlaceholder READ serverPlaceholder CONSTANT)
    Q_PROPERTY(QStringList serverList READ serverList NOTIFY serverListChanged)
    Q_PROPERTY(bool serverListShown READ isServerListShown NOTIFY serverListChanged)
    // The last run got nothing over port 43: asking over RDAP is offered.
    Q_PROPERTY(bool offersRdap READ offersRdap NOTIFY stateChanged)
public:
    QmlWhoisSession(std::weak_ptr<CWhoisViewController> controller, std::function<void()> close, bool tablet);

    QString serverPlaceholder() const;
    QStringList serverList() const { return m_serverList; }

    // User actions.
    Q_INVOKABLE void toggleServerList();
    Q_INVOKABLE void chooseServer(int row);
    Q_INVOKABLE void editingStarted();
    // Runs the query again over RDAP, which stays chosen in the Options.
    Q_INVOKABLE void askOverRdap();
    bool offersRdap() const;

    // CWhoisServerUI
    QString serverText() const override { return m_serverText; }
    void setServerText(const QString &text) override;
    void showServerList(const QStringList &servers) override;
    void hideServerList() override;
    bool isServerListShown() const override { return m_shown; }
    void endEditing() override { emit editingEndRequested(); }

signals:
    void serverTextChanged();
    void serverListChanged();
    void editingEndRequested();

private:
    std::weak_ptr<CWhoisViewController> m_whois;
    QString m_serverText;
    QStringList m_serverList;
    bool m_shown = false;
};
