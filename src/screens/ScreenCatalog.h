#pragma once

#include "core/CTaskItem.h"
#include "platform/ui/CViewController.h"

#include <cstdint>
#include <memory>

// The screens the tool menu opens, by menu row.
namespace ScreenCatalog {

// A new screen in its new-run state; nullptr for a row without a screen yet.
std::shared_ptr<CViewController> makeScreen(uint64_t featureType);
bool hasScreen(uint64_t featureType);

// The tool screen of a task's type in its stored-task state, holding the task: the recent
// list and the tool picker open tasks through it. nullptr for a type without a tool screen.
std::shared_ptr<CViewController> makeTaskScreen(std::shared_ptr<CTaskItem> task);
// The menu row of a task's tool; 0 for a type no row opens.
uint64_t featureOfTask(int32_t taskType);

} // namespace ScreenCatalog
