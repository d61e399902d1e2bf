// What the main window asks of the work window of a station or machine
// item: level, validation, save and the save on leaving.
#pragma once

#include <string>
#include <vector>

#include "database/monitored_points.h"

class QWidget;

namespace rz {

class ItemNotebook {
 public:
  virtual ~ItemNotebook() = default;
  virtual QWidget* Widget() const = 0;
  // Editable at privilege level 2 and above, read-only below.
  virtual void SetLevel(int level) = 0;
  // Command 10097.
  virtual bool Validate() = 0;
  // Command 11010: false leaves the files and the stored values as they were.
  virtual bool Save() = 0;
  // Command 11009, when the item is left: unchanged values or a "no" to
  // message 36 leave without saving; a "yes" saves, and a failed save keeps
  // the selection (false).
  virtual bool SaveOnLeave() = 0;
  virtual bool Changed() const = 0;
  // The name and description as last saved, for the tree item.
  virtual std::string Name() const = 0;
  virtual std::string Description() const = 0;
  // The page events 12005 and 12010 of the machine notebook, with the
  // monitored points of the database.
  virtual void PageEvent(int /*command*/, const std::vector<MonitoredPoint>& /*points*/) {}
};

// Page events of the machine notebook.
inline constexpr int kCmdMachinePage1 = 12005;
inline constexpr int kCmdMachinePage2 = 12010;
// The level from which stations and machines are edited.
inline constexpr int kNotebookEditLevel = 2;

}  // namespace rz
