#pragma once

#include "QmlServerEditHost.h"
#include "QmlTickedList.h"
#include "platform/ui/CSearchBarUI.h"
#include "platform/ui/CServerEditHostUI.h"

class CServerListViewController;
class QmlServerEdit;

// The server list for the views: the ticked list with its search field, and the edit
// panel that Add opens.
class QmlServerList : public QmlTickedList, public CSearchBarUI, public CServerEditHostUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ServerListModel)
    QML_UNCREATABLE("the shell makes one for each server list")
    Q_PROPERTY(bool searchCancelVisible READ searchCancelVisible NOTIFY searchCancelVisibleChanged)
    Q_PROPERTY(QmlServerEdit *editPanel READ editPanel NOTIFY editPanelChanged)
public:
    explicit QmlServerList(const std::shared_ptr<CServerListViewController> &controller);

    bool searchCancelVisible() const { return m_cancelVisible; }

    void setCancelVisible(bool visible) override;
    void clearText() override { emit searchTextCleared(); }
    void hideKeyboard() override { emit keyboardHideRequested(); }
    void presentServerEditView(const std::shared_ptr<CServerEditView> &panel) override { m_editHost.present(panel); }
    QmlServerEdit *editPanel() const { return m_editHost.panel(); }

    Q_INVOKABLE void beginSearch();
    Q_INVOKABLE void changeSearch(const QString &text);
    // The search key (Enter).
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void cancelSearch();
    Q_INVOKABLE void add();

signals:
    void searchTextCleared();
    void searchCancelVisibleChanged();
    void keyboardHideRequested();
    void editPanelChanged();

private:
    std::weak_ptr<CServerListViewController> m_servers;
    bool m_cancelVisible = false;
    QmlServerEditHost m_editHost;
};
