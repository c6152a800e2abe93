#pragma once

#include <QObject>
#include <memory>

class CServerEditView;
class QmlServerEdit;

// The server edit panel that a screen has open, or none, for the views.
class QmlServerEditHost : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QmlServerEdit *panel() const { return m_panel; }
    void present(const std::shared_ptr<CServerEditView> &panel);

signals:
    void panelChanged();

private:
    void close();

    // A child, deleted later: it may be closing from inside its own Save.
    QmlServerEdit *m_panel = nullptr;
};
