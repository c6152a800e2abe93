#pragma once

#include "platform/ui/CLanScanUI.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class CLanScanViewController;
class CViewController;

// The LAN scan screen's view role: the device rows as a list model, the header texts
// and the progress overlay, read back from the screen on every reload.
class QmlLanScanView : public QAbstractListModel, public CLanScanUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LanScanModel)
    QML_UNCREATABLE("the shell makes one for each LAN scan screen")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString networkName READ networkName NOTIFY headerChanged)
    Q_PROPERTY(QString networkKind READ networkKind NOTIFY headerChanged)
    Q_PROPERTY(QString resultCount READ resultCount NOTIFY headerChanged)
    Q_PROPERTY(QString age READ age NOTIFY headerChanged)
    Q_PROPERTY(bool progressShown MEMBER m_progressShown NOTIFY progressChanged)
    Q_PROPERTY(QString progressText MEMBER m_progressText NOTIFY progressChanged)
    Q_PROPERTY(double progress MEMBER m_progress NOTIFY progressChanged)
public:
    enum Role { AddressRole = Qt::UserRole + 1, HardwareRole, NameRole, VendorRole, ActiveRole, IconRole, HighlightRole };

    // Where the screen's detail goes and how a screen on show leaves.
    struct Places
    {
        std::function<void(const std::shared_ptr<CViewController> &)> showDetail;
        std::function<void(const CViewController *)> close;
    };
    QmlLanScanView(std::weak_ptr<CLanScanViewController> controller, Places places);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString title() const;
    QString networkName() const;
    QString networkKind() const;
    QString resultCount() const;
    QString age() const;

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openDevice(int row);
    Q_INVOKABLE void openNetwork();
    // The tablet's Close: the screen leaves the detail area, with its detail.
    Q_INVOKABLE void close();

    // CLanScanUI
    void reloadData() override;
    void scrollToRow(int row) override { emit scrollRequested(row); }
    void showProgress(const QString &label) override;
    void setProgress(float progress) override;
    void hideProgress() override;
    void showDetailScreen(const std::shared_ptr<CViewController> &screen) override { m_places.showDetail(screen); }
    void closeDetailScreen(const CViewController *screen) override { m_places.close(screen); }

signals:
    void headerChanged();
    void progressChanged();
    void scrollRequested(int row);

private:
    std::weak_ptr<CLanScanViewController> m_controller;
    Places m_places;
    bool m_progressShown = false;
    QString m_progressText;
    double m_progress = 0;
};
