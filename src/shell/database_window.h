// The database window of the work area: the selected database's name and
// description, saved with a rename of its folder, and the database's event
// log.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace rz {

// The open event log lives in the database folder: a rename closes it
// first and opens it again under the name the folder has afterwards.
struct DatabaseRenameHooks {
  std::function<void()> before;
  std::function<void(const std::string& name)> after;
};

class DatabaseWindow {
 public:
  // Loads "DatabaseWindow" into `work_area` for the database `name` of the
  // configuration area. nullptr when the form cannot be loaded.
  static std::unique_ptr<DatabaseWindow> Open(QWidget* work_area, std::string area,
                                              std::string name, std::string description,
                                              DatabaseRenameHooks hooks = {});
  ~DatabaseWindow();

  QWidget* Widget() const { return widget_; }
  const std::string& Name() const { return name_; }
  const std::string& Description() const { return description_; }

  // The fields are editable at level 3 and above, read-only below.
  void SetLevel(int level);
  // Command 10097: the name must not be empty (message 46).
  bool Validate();
  // Command 11010: validates, renames the folder when the name changed and
  // writes "dbinfo.db". False leaves the stored name and description as
  // they were.
  bool Save();
  // Command 11009, when the database item is left: unchanged fields or a
  // "no" to message 36 leave without saving; a "yes" saves, and a failed
  // save keeps the selection (false).
  bool SaveOnLeave();
  bool Changed() const;

  // The page EventInfo: the log's entries, newest first, read again by
  // B_REFRESH and whenever the page is shown.
  void RefreshEvents();
  // While acquisition runs the log is being written: B_REFRESH is off.
  void SetMonitoring(bool running);

 private:
  DatabaseWindow(QWidget* widget, std::string area, std::string name, std::string description,
                 DatabaseRenameHooks hooks);
  void BindEventPage(QWidget* widget);
  QPointer<QWidget> widget_;
  QLineEdit* tag_ = nullptr;
  QLineEdit* desc_ = nullptr;
  QTableWidget* events_ = nullptr;
  QLabel* event_error_ = nullptr;
  QPushButton* refresh_ = nullptr;
  DatabaseRenameHooks hooks_;
  std::string area_;
  std::string name_;
  std::string description_;
};

}  // namespace rz
