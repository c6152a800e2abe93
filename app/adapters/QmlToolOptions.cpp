#include "QmlToolOptions.h"

#include "Common/LocalizedStrings.h"
#include "screens/CToolViewController.h"

namespace {

QString text(const QString &key)
{
    return LocalizedStrings::text(key);
}

QString choiceLabel(const QString &word)
{
    return text(QStringLiteral("Options_Choice_%1_Key").arg(word));
}

} // namespace

QmlToolOptions::QmlToolOptions(std::weak_ptr<CToolViewController> controller) : m_controller(std::move(controller)) {}

std::span<const ToolOptionField> QmlToolOptions::fields() const
{
    const auto controller = m_controller.lock();
    return controller ? controller->optionFields() : std::span<const ToolOptionField>();
}

std::vector<const ToolOptionField *> QmlToolOptions::offeredFields(const QString &host) const
{
    std::vector<const ToolOptionField *> offered;
    for (const ToolOptionField &field : fields()) {
        if (field.isOfferedFor(host))
            offered.push_back(&field);
    }
    return offered;
}

const ToolOptionField *QmlToolOptions::fieldAt(int row) const
{
    const auto offered = offeredFields(m_host);
    return row >= 0 && row < int(offered.size()) ? offered[size_t(row)] : nullptr;
}

QString QmlToolOptions::currentValue(const ToolOptionField &field) const
{
    const auto controller = m_controller.lock();
    return controller ? controller->runOptions().value(QLatin1String(field.key)) : QString();
}

int QmlToolOptions::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(offeredFields(m_host).size());
}

QVariant QmlToolOptions::data(const QModelIndex &index, int role) const
{
    const ToolOptionField *offered = index.isValid() ? fieldAt(index.row()) : nullptr;
    if (!offered)
        return {};
    const ToolOptionField &field = *offered;
    const bool isChoice = field.kind == ToolOptionField::Choice;
    switch (role) {
    case KeyRole:
        return QString::fromLatin1(field.key);
    case LabelRole:
        return text(QLatin1String(field.labelKey));
    case IsChoiceRole:
        return isChoice;
    case ValueRole:
        return currentValue(field);
    case IsFlagRole:
        return field.kind == ToolOptionField::Flag;
    case IsNumberRole:
        return field.kind == ToolOptionField::Whole || field.kind == ToolOptionField::Seconds;
    case PlaceholderRole:
        if (*field.defaultText)
            return QString::fromLatin1(field.defaultText);
        return text(field.kind == ToolOptionField::Text ? QStringLiteral("Options_Default_Key")
                                                        : QStringLiteral("Options_Until_Stopped_Key"));
    case ChoiceLabelsRole: {
        QStringList labels{text(QStringLiteral("Options_Choice_None_Key"))};
        for (const QString &word : field.choices())
            labels += choiceLabel(word);
        return labels;
    }
    case ChoiceIndexRole:
        return isChoice ? int(field.choices().indexOf(currentValue(field)) + 1) : 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> QmlToolOptions::roleNames() const
{
    return {{KeyRole, "key"},
            {LabelRole, "label"},
            {IsChoiceRole, "isChoice"},
            {ValueRole, "value"},
            {PlaceholderRole, "placeholder"},
            {ChoiceLabelsRole, "choiceLabels"},
            {ChoiceIndexRole, "choiceIndex"},
            {IsFlagRole, "isFlag"},
            {IsNumberRole, "isNumber"}};
}

bool QmlToolOptions::choose(int row, const QString &value)
{
    const ToolOptionField *field = fieldAt(row);
    const auto controller = m_controller.lock();
    if (!controller || !field)
        return false;
    setRefusal(controller->chooseOption(QLatin1String(field->key), value));
    return m_refusal.isEmpty();
}

bool QmlToolOptions::tick(int row, bool on)
{
    return choose(row, on ? QStringLiteral("1") : QString());
}

bool QmlToolOptions::pick(int row, int choiceIndex)
{
    const ToolOptionField *field = fieldAt(row);
    return field && choose(row, field->choices().value(choiceIndex - 1));
}

QString QmlToolOptions::summary() const
{
    QStringList parts;
    for (const ToolOptionField *offered : offeredFields(m_host)) {
        const ToolOptionField &field = *offered;
        const QString value = currentValue(field);
        if (value.isEmpty())
            continue;
        const QString label = text(QLatin1String(field.labelKey));
        parts += field.kind == ToolOptionField::Choice ? choiceLabel(value)
            : field.kind == ToolOptionField::Flag      ? label
                                                       : label + u' ' + value;
    }
    return parts.join(QStringLiteral(" · "));
}

void QmlToolOptions::refresh()
{
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
    emit summaryChanged();
}

void QmlToolOptions::setHost(const QString &host)
{
    const bool reshaped = offeredFields(host) != offeredFields(m_host);
    if (reshaped)
        beginResetModel();
    m_host = host;
    if (reshaped) {
        endResetModel();
        emit summaryChanged();
    }
}

void QmlToolOptions::setRefusal(const QString &refusal)
{
    if (m_refusal == refusal)
        return;
    m_refusal = refusal;
    emit refusalChanged();
}
