#pragma once

#include "CToolViewController.h"
#include "ToolOptionField.h"
#include "core/CRootViewController.h"
#include "core/CServerItem.h"
#include "core/CTaskItem.h"
#include "platform/ui/CViewController.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>


// How the events of a tool's run decide the command line's exit status: 0 when the run
// went well, 1 when it did not.
struct ToolExitRule
{
    // An event of this kind must have come (nullptr: none is needed).
    const char *successEvent = nullptr;
    // An event of this kind fails the run.
    const char *failureEvent = nullptr;
    // A run stopped (Ctrl-C) rather than ended by itself fails.
    bool stopFails = false;
};

// How `ostrel-cli --help` tells a tool's command.
struct ToolCommandHelp
{
    // The widest line of a command's description in the help.
    static constexpr int kLineWidth = 86;
    // What the command does, in lines of at most kLineWidth columns.
    const char *summary;
    // What the usage line calls the argument after the command: the line is the command,
    // the argument, each option field in brackets, then "[--save] [--json]". A command
    // that reads more than that writes its usage lines out in cli/CliUsage.cpp instead.
    const char *argument = "HOST";
};

// Everything the programs know of one host tool, in one row: the record's task type (which
// also keys its menu row, toolFeature), the name the command line, the JSON records and
// the screenshots call it, the screen that runs it, what the tool picker prepares for a
// saved server, what makes its run a success, how the command line's help tells it, and
// the options its runs take. The screen names its own QML page (screenName()).
struct ToolDescriptor
{
    int32_t taskType;
    const char *name;
    const char *titleKey;
    const char *icon;
    std::shared_ptr<CToolViewController> (*makeScreen)();
    // The task the picker opens the tool on; nullptr when it could not be stored.
    std::shared_ptr<CTaskItem> (*prepareTask)(const CServerItem &server);
    ToolExitRule exitRule;
    ToolCommandHelp command;
    // The options beyond the host, in the order the Options panel and the help list them.
    std::span<const ToolOptionField> options = {};
};

// A tool's help page: what it does, what each of its fields means (name, meaning), and
// how to read its results.
struct ToolHelp
{
    QString summary;
    QList<std::pair<QString, QString>> fields;
    QString results;
};

// The host tools in menu order, and the screens the programs open by menu row or by task.
namespace ToolCatalog {

std::span<const ToolDescriptor> tools();
const ToolDescriptor *toolOfTask(int32_t taskType);
const ToolDescriptor *toolNamed(const QString &name);
// The options of a task type's tool; none for a type no tool has.
std::span<const ToolOptionField> optionFields(int32_t taskType);
// The tool names joined with ", ", in menu order.
QString toolNames();
// The localised list title key of a task's tool; empty for a type no tool has.
QString titleKey(int32_t taskType);

// The nine rows of the tool menu: the host tools, then the LAN entry, the saved servers
// and the recent tasks.
std::vector<CRootViewController::Feature> menuFeatures();

// The help page of a menu row's tool by its name ("ping", …, "lan"), from the help table
// (resources/help); nullopt for a row without one.
std::optional<ToolHelp> help(const QString &name);

// The tool screen of a task's type in its stored-task state, holding the task: the recent
// list and the tool picker open tasks through it. nullptr for a type without a tool screen.
std::shared_ptr<CToolViewController> makeTaskScreen(std::shared_ptr<CTaskItem> task);
// The tool's screen on a task prepared for the server, so that it runs at once; nullptr,
// with the failed save reported, when the task could not be stored.
std::shared_ptr<CToolViewController> makeServerScreen(const ToolDescriptor &tool, const CServerItem &server);

} // namespace ToolCatalog
