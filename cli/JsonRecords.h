#pragma once

#include "JsonLines.h"

class CServerItem;
class CTaskItem;

// The stored records as JSON objects, the same wherever a command prints them.
namespace JsonRecords {
// A task's fields (the log text, when wanted, is added by the caller as "log").
JsonObject task(const CTaskItem &task);
JsonObject server(const CServerItem &server);
} // namespace JsonRecords
