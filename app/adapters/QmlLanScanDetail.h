#pragma once

#include "QmlServerEdit.h"
#include "QmlServerEditHost.h"
#include "platform/ui/CLanScanDetailUI.h"
#include "platform/ui/CServerEditHostUI.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class CLanScanDetailViewController;

// The LAN detail screen's view role: the rows as a list model, the name and note fields,
// the overlay of a wake-on-LAN send, its actions (copy, the tools, wake, remove, share,
// close) and the server edit panel of Add to Servers.
class QmlLanScanDetail : public QAbstractListModel, public CLanScanDetailUI, public CServerEditHostUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LanScanDetailModel)
    QML_UNCREATABLE("the shell makes one for each LAN detail screen")
    Q_PROPERTY(QString title READ title NOTIFY rowsChanged)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY fieldsChanged)
    Q_PROPERTY(QString note MEMBER m_note NOTIFY fieldsChanged)
    Q_PROPERTY(QString namePlaceholder READ namePlaceholder CONSTANT)
    Q_PROPERTY(QString notePlaceholder READ notePlaceholder CONSTANT)
    Q_PROPERTY(bool progressShown MEMBER m_progressShown NOTIFY progressChanged)
    Q_PROPERTY(QString progressText MEMBER m_progressText NOTIFY progressChanged)
    Q_PROPERTY(QmlServerEdit *editPanel READ editPanel NOTIFY editPanelChanged)
public:
    enum Role { LabelRole = Qt::UserRole + 1, ValueRole, EmphasisedRole, ActionRole, SeparatorRole, HeightRole };

    QmlLanScanDetail(std::weak_ptr<CLanScanDetailViewController> controller, std::function<void()> close);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString title() const;
    QString namePlaceholder() const;
    QString notePlaceholder() const;

    Q_INVOKABLE void copyRow(int row);
    // An action row: a tool on the device, Add to Servers, wake the device or remove it.
    Q_INVOKABLE void choose(int row);
    // A field ended editing.
    Q_INVOKABLE void saveFields();
    Q_INVOKABLE void share();
    Q_INVOKABLE void close();

    // CLanScanDetailUI
    void reloadData() override;
    void setNameAndNote(const QString &name, const QString &note) override;
    QString nameText() const override { return m_name; }
    QString noteText() const override { return m_note; }
    void showProgress(const QString &label) override;
    void hideProgress() override;
    void setPasteboardText(const QString &text) override;
    void presentShareSheet(const QString &file) override { emit shareRequested(file); }
    void closeScreen() override { close(); }

    // CServerEditHostUI
    void presentServerEditView(const std::shared_ptr<CServerEditView> &panel) override { m_editHost.present(panel); }
    QmlServerEdit *editPanel() const { return m_editHost.panel(); }

signals:
    void rowsChanged();
    void fieldsChanged();
    void progressChanged();
    void shareRequested(const QString &file);
    void editPanelChanged();

private:
    template <typename F>
    void withController(F action);

    std::weak_ptr<CLanScanDetailViewController> m_controller;
    std::function<void()> m_close;
    QString m_name;
    QString m_note;
    bool m_progressShown = false;
    QString m_progressText;
    QmlServerEditHost m_editHost;
};
