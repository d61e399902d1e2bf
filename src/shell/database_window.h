// The database window of the work area: the selected database's name and
// description, saved with a rename of its folder.
#pragma once

#include <QPointer>

#include <string>

class QLineEdit;
class QWidget;

namespace rz {

class DatabaseWindow {
 public:
  // Loads "DatabaseWindow" into `work_area` for the database `name` of the
  // configuration area. nullptr when the form cannot be loaded.
  static std::unique_ptr<DatabaseWindow> Open(QWidget* work_area, std::string area,
                                              std::string name, std::string description);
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

 private:
  DatabaseWindow(QWidget* widget, std::string area, std::string name, std::string description);
  QPointer<QWidget> widget_;
  QLineEdit* tag_ = nullptr;
  QLineEdit* desc_ = nullptr;
  std::string area_;
  std::string name_;
  std::string description_;
};

}  // namespace rz
