#include "QmlLanScanDetail.h"

#include "Common/LocalizedStrings.h"
#include "screens/CLanScanDetailViewController.h"

#include <QClipboard>
#include <QGuiApplication>

QmlLanScanDetail::QmlLanScanDetail(std::weak_ptr<CLanScanDetailViewController> controller,
                                   std::function<void()> close)
    : m_controller(std::move(controller)), m_close(std::move(close))
{
    connect(&m_editHost, &QmlServerEditHost::panelChanged, this, &QmlLanScanDetail::editPanelChanged);
}

template <typename F>
void QmlLanScanDetail::withController(F action)
{
    if (const auto controller = m_controller.lock())
        action(*controller);
}

int QmlLanScanDetail::rowCount(const QModelIndex &parent) const
{
    const auto controller = m_controller.lock();
    return parent.isValid() || !controller ? 0 : controller->rowCount();
}

QVariant QmlLanScanDetail::data(const QModelIndex &index, int role) const
{
    const auto controller = m_controller.lock();
    if (!controller || !index.isValid() || index.row() >= controller->rowCount())
        return {};
    const CLanScanDetailViewController::DetailRow row = controller->row(index.row());
    switch (role) {
    case LabelRole: return row.label;
    case ValueRole: return row.value;
    case EmphasisedRole: return row.labelEmphasised;
    case ActionRole: return row.action;
    case SeparatorRole: return row.separator;
    case HeightRole: return row.height;
    default: return {};
    }
}

QHash<int, QByteArray> QmlLanScanDetail::roleNames() const
{
    return {{LabelRole, "label"},   {ValueRole, "value"},         {EmphasisedRole, "emphasised"},
            {ActionRole, "action"}, {SeparatorRole, "separator"}, {HeightRole, "rowHeight"}};
}

QString QmlLanScanDetail::title() const
{
    const auto controller = m_controller.lock();
    return controller ? controller->title() : QString();
}

QString QmlLanScanDetail::namePlaceholder() const
{
    return LocalizedStrings::text(QStringLiteral("LanScan_Detail_View_Enter_Name_Key"));
}

QString QmlLanScanDetail::notePlaceholder() const
{
    return LocalizedStrings::text(QStringLiteral("LanScan_Detail_View_Enter_Note_Key"));
}

void QmlLanScanDetail::copyRow(int row)
{
    withController([row](CLanScanDetailViewController &controller) { controller.copyRowAtIndex(row); });
}

void QmlLanScanDetail::choose(int row)
{
    withController([row](CLanScanDetailViewController &controller) { controller.didSelectRowAtIndex(row); });
}

void QmlLanScanDetail::saveFields()
{
    withController([](CLanScanDetailViewController &controller) { controller.saveDispalyNameOrNote(); });
}

void QmlLanScanDetail::share()
{
    withController([](CLanScanDetailViewController &controller) { controller.shareButtonClick(); });
}

void QmlLanScanDetail::close()
{
    if (m_close)
        m_close();
}

void QmlLanScanDetail::reloadData()
{
    beginResetModel();
    endResetModel();
    emit rowsChanged();
}

void QmlLanScanDetail::setNameAndNote(const QString &name, const QString &note)
{
    m_name = name;
    m_note = note;
    emit fieldsChanged();
}

void QmlLanScanDetail::showProgress(const QString &label)
{
    m_progressText = label;
    m_progressShown = true;
    emit progressChanged();
}

void QmlLanScanDetail::hideProgress()
{
    m_progressShown = false;
    emit progressChanged();
}

void QmlLanScanDetail::setPasteboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}
