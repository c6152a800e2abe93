#pragma once

#include "platform/ui/CTickedListUI.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

class CTickedListViewController;
class QQuickWindow;

// The rows of a ticked list screen for the views (one empty row when there are no
// items), its toolbar state and its progress overlay, and the user's actions on it.
class QmlTickedList : public QAbstractListModel, public CTickedListUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TickedListModel)
    QML_UNCREATABLE("the shell makes one for each list screen")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(int rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(bool unselects READ unselects NOTIFY selectToggleChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
public:
    enum Role { TitleRole = Qt::UserRole + 1, DetailRole, NoteRole, TickedRole, CurrentRole, EmptyRole, IconRole };

    explicit QmlTickedList(std::weak_ptr<CTickedListViewController> controller);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString title() const;
    int rowHeight() const;
    bool unselects() const { return m_unselects; }
    // Empty while no step runs.
    QString progressText() const { return m_progressText; }

    void reloadData() override;
    void reloadRow(int row) override;
    void setSelectToggleUnselects(bool unselects) override;
    void deleteRow(int row, bool animated) override;
    void showProgress(const QString &text) override;
    void hideProgress() override;
    void whenProgressShown(std::function<void()> step) override;

    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void tick(int row);
    // Swipe-to-delete or the row's own Remove action.
    Q_INVOKABLE void swipeRemove(int row);
    Q_INVOKABLE void toggleAll();
    // Remove in the toolbar, or the Delete key: the ticked rows.
    Q_INVOKABLE void removeTicked();
    // The overlay is on show in that window: the steps behind it run after its next frame.
    Q_INVOKABLE void overlayShown(QObject *window);

signals:
    void selectToggleChanged();
    void progressChanged();

protected:
    std::shared_ptr<CTickedListViewController> controller() const { return m_controller.lock(); }

private:
    void waitForOverlayFrame();
    void runStepsBehindOverlay();

    std::weak_ptr<CTickedListViewController> m_controller;
    bool m_unselects = false;
    QString m_progressText;
    std::vector<std::function<void()>> m_stepsBehindOverlay;
    QPointer<QQuickWindow> m_overlayWindow;
    QMetaObject::Connection m_frameWait;
};
