#pragma once

#include <QStringList>
#include <memory>

class CTaskItem;
class CToolViewController;
struct ToolDescriptor;

// The commands of ostrel-cli that run a tool the way its screen does: the task and its
// log are recorded, the transcript is printed as it grows. Each returns the exit status.
class CliTools
{
public:
    // The command named after a tool: TOOL HOST [OPTIONS] [--save] [--json], or the tool's
    // own command where it reads more. Ping: 0 when any reply came, 1 when none. The tool's exit rule gives 0 or 1, bad input 2
    // (traceroute: 1 when interrupted or failed; dns: 0 when any record was found).
    static int runTool(const ToolDescriptor &tool, const QStringList &args);
    // dns NAME [OPTIONS] [--save]: 0 when any record was found, 1 when none, 2 for bad
    // input (-x with a name that is not an address).
    static int dns(const QStringList &args);
    // whois QUERY [--server S] [--save]: 0 when an answer came, 1 for a failure.
    static int whois(const QStringList &args);
    // portscan HOST PORTS [--save]: open ports as they are found, then the report; 0 when
    // the scan ran (stopped by Ctrl-C or not), 2 for bad input.
    static int portscan(const QStringList &args);
    // monitor URL [--interval S] [--timeout S] [--expect-current] [--save]: one entry per
    // check until Ctrl-C; 0 after that Stop, 2 for bad input or refused settings, 1 when
    // the current content could not be fetched.
    static int monitor(const QStringList &args);
    // A stored task's screen (in its stored-task state) run again on its own record and
    // log, with the exit status of the tool's command.
    static int rerun(const std::shared_ptr<CToolViewController> &tool);
    // A stored (or prepared) task run in its tool's screen, as the lists open it: a task
    // without a log starts at once. The exit status is that of the tool's command.
    static int runTask(const std::shared_ptr<CTaskItem> &task);
};
