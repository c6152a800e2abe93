#pragma once

#include "QmlTickedList.h"
#include "platform/ui/CSearchBarUI.h"

class CServerListViewController;

// The server list for the views: the ticked list with its search field.
class QmlServerList : public QmlTickedList, public CSearchBarUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ServerListModel)
    QML_UNCREATABLE("the shell makes one for each server list")
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextCleared)
    Q_PROPERTY(bool searchCancelVisible READ searchCancelVisible NOTIFY searchCancelVisibleChanged)
public:
    explicit QmlServerList(const std::shared_ptr<CServerListViewController> &controller);

    QString searchText() const;
    bool searchCancelVisible() const { return m_cancelVisible; }

    void setCancelVisible(bool visible) override;
    void clearText() override { emit searchTextCleared(); }
    void hideKeyboard() override { emit keyboardHideRequested(); }

    Q_INVOKABLE void beginSearch();
    Q_INVOKABLE void changeSearch(const QString &text);
    // The search key (Enter).
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void cancelSearch();

signals:
    void searchTextCleared();
    void searchCancelVisibleChanged();
    void keyboardHideRequested();

private:
    std::weak_ptr<CServerListViewController> m_servers;
    bool m_cancelVisible = false;
};
