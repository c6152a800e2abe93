#include "JsonRecords.h"

#include "core/CServerItem.h"
#include "core/CTaskItem.h"
#include "engines/CServerMonitorAgent.h"
#include "screens/ToolCatalog.h"

namespace {

// Empty texts are absent values.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The port text when the record has one, else null.
QVariant portOrNull(const QString &port, int32_t portType)
{
    return portType != 0 ? textOrNull(port) : QVariant();
}

// The command that runs a task's tool.
QString toolCommand(int32_t taskType)
{
    const ToolDescriptor *tool = ToolCatalog::toolOfTask(taskType);
    return tool ? QString::fromLatin1(tool->name) : QStringLiteral("unknown");
}

// The options the task's runs take, numbers as numbers; absent at the defaults.
JsonObject optionsObject(const CTaskItem &task)
{
    JsonObject object;
    for (const ToolOptionField &field : ToolCatalog::optionFields(task.nTaskType)) {
        const QString value = task.toolOptions.value(QLatin1String(field.key));
        if (value.isEmpty())
            continue;
        if (field.kind == ToolOptionField::Choice)
            object.add(field.key, value);
        else if (field.kind == ToolOptionField::Whole)
            object.add(field.key, value.toLongLong());
        else
            object.add(field.key, value.toDouble());
    }
    return object;
}

} // namespace

JsonObject JsonRecords::task(const CTaskItem &task)
{
    JsonObject object;
    object.add("id", qlonglong(task.nTaskID))
        .add("uuid", task.strTaskUUID)
        .add("tool", toolCommand(task.nTaskType))
        .add("host", task.strTaskURL)
        .add("port", portOrNull(task.strTaskPort, task.nTaskPortType))
        .add("date", task.pTaskDateTime)
        .add("log_file", textOrNull(task.strLogFileName))
        .add("whois_server", textOrNull(task.strWhoisServer));
    if (task.nTaskType == TaskTypeServerMonitor) {
        object.add("monitor", JsonObject()
                                  .add("interval_s", qulonglong(task.smCheckInterval))
                                  .add("timeout_s", qulonglong(task.smCheckTimeout))
                                  .add("expect", task.smResponseType == CServerMonitorAgent::ExpectSpecificContent
                                                     ? QStringLiteral("content") : QStringLiteral("any"))
                                  .add("content_md5", textOrNull(task.smResponseStrMD5)));
    }
    if (!task.toolOptions.isEmpty())
        object.add("options", optionsObject(task));
    return object;
}

JsonObject JsonRecords::server(const CServerItem &server)
{
    return JsonObject()
        .add("host", server.strServerURL)
        .add("port", portOrNull(server.strServerPort, server.nServerPortType))
        .add("name", server.strServerName)
        .add("whois_server", textOrNull(server.strWhoisServer));
}
