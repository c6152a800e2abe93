#include "CliCompletion.h"

#include "CliApp.h"
#include "CliUsage.h"
#include "core/CDataSyncWrapper.h"
#include "core/CDatabaseWrapper.h"
#include "platform/CUserDefaults.h"
#include "screens/ToolCatalog.h"

#include <QSet>
#include <algorithm>
#include <cstdio>

namespace {

const CliForm *formOf(const QString &command, const QString &action)
{
    for (const CliForm &form : CliUsage::forms()) {
        if (command == QLatin1String(form.command) && action == QLatin1String(form.action))
            return &form;
    }
    return nullptr;
}

QStringList actionsOf(const QString &command)
{
    QStringList actions;
    for (const CliForm &form : CliUsage::forms()) {
        if (command == QLatin1String(form.command) && *form.action)
            actions += QLatin1String(form.action);
    }
    return actions;
}

// The options the form of that action takes, with those of every command.
std::vector<const CliOption *> optionsOf(const QString &command, const QString &action)
{
    std::vector<const CliOption *> options;
    for (const CliOption &option : CliUsage::options()) {
        const bool own = command == QLatin1String(option.command) && CliUsage::takes(option, action);
        if (own || !*option.command)
            options.push_back(&option);
    }
    return options;
}

const CliOption *optionNamed(const std::vector<const CliOption *> &options, const QString &name)
{
    for (const CliOption *option : options) {
        if (name == QLatin1String(option->name))
            return option;
    }
    return nullptr;
}

QStringList valuesOf(CliValue value)
{
    QStringList values;
    switch (value) {
    case CliValue::Tool:
        for (const ToolDescriptor &tool : ToolCatalog::tools())
            values += QLatin1String(tool.name);
        break;
    case CliValue::Setting:
        for (const CSetting &setting : CUserDefaults::settings())
            values += QLatin1String(setting.key);
        break;
    case CliValue::Host:
    case CliValue::Server:
        CliApp::launch();
        if (CDataSyncWrapper::isListUnreadable())
            break;
        for (const auto &server : CDataSyncWrapper::getAllServers()) {
            values += server->strServerURL;
            if (value == CliValue::Server)
                values += server->strServerName;
        }
        break;
    case CliValue::Task:
        CliApp::launch();
        CDatabaseWrapper::visitTaskItems([&](const CTaskItem &task) { values += QString::number(task.nTaskID); });
        break;
    case CliValue::Other:
        break;
    }
    return values;
}

// The candidates for the word after `typed` (the command line without the program).
QStringList candidates(const QStringList &typed, bool wantsOption)
{
    if (typed.isEmpty()) {
        QStringList words{QStringLiteral("--help"), QStringLiteral("--version"), QStringLiteral("--yes")};
        for (const CliForm &form : CliUsage::forms())
            words += QLatin1String(form.command);
        return words;
    }
    const QString &command = typed.constFirst();
    QStringList rest = typed.mid(1);
    const QStringList actions = actionsOf(command);
    const QString action = !rest.isEmpty() && actions.contains(rest.constFirst()) ? rest.takeFirst() : QString();
    if (action.isEmpty() && !actions.isEmpty() && rest.isEmpty() && !wantsOption)
        return actions;
    const CliForm *form = formOf(command, action);
    if (!form)
        return {};
    const std::vector<const CliOption *> options = optionsOf(command, action);
    if (const CliOption *previous = optionNamed(options, typed.constLast()); previous && *previous->value)
        return {};   // an option's value: none is known ahead
    if (wantsOption) {
        QStringList words;
        for (const CliOption *option : options)
            words += QLatin1String(option->name);
        return words;
    }
    // The positional arguments typed so far, without the options and their values.
    qsizetype given = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (const CliOption *option = optionNamed(options, rest[i]))
            i += *option->value ? 1 : 0;
        else
            ++given;
    }
    const bool repeats = QLatin1String(form->synopsis).endsWith(QLatin1String("..."));
    const qsizetype places = std::size(form->arguments);
    if (given >= places && !repeats)
        return {};
    return valuesOf(form->arguments[std::min<qsizetype>(given, places - 1)]);
}

// A word a terminal shows as it is: no control character and no bidirectional mark.
bool printable(const QString &word)
{
    return std::none_of(word.begin(), word.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    });
}

} // namespace

int CliCompletion::complete(const QStringList &words)
{
    QStringList typed = words;
    const QString current = typed.isEmpty() ? QString() : typed.takeLast();
    typed.removeAll(QStringLiteral("--yes"));
    QSet<QString> printed;
    for (const QString &word : candidates(typed, current.startsWith(u'-'))) {
        if (!word.isEmpty() && word.startsWith(current) && printable(word) && !printed.contains(word)) {
            printed.insert(word);
            std::printf("%s\n", word.toUtf8().constData());
        }
    }
    return 0;
}
