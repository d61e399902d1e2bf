// The station notebook of the work area (StationWindow): the station's name
// and description, saved with a rename of its folder.
#pragma once

#include <QPointer>

#include <memory>
#include <string>

#include "shell/item_notebook.h"

class QLineEdit;

namespace rz {

class StationNotebook : public ItemNotebook {
 public:
  // Loads "StationWindow" into `work_area` for station `name` of
  // `database`. nullptr when the form cannot be loaded.
  static std::unique_ptr<StationNotebook> Open(QWidget* work_area, std::string area,
                                               std::string database, std::string name,
                                               std::string description);
  ~StationNotebook() override;

  QWidget* Widget() const override { return widget_; }
  void SetLevel(int level) override;
  bool Validate() override;
  bool Save() override;
  bool SaveOnLeave() override;
  bool Changed() const override;
  std::string Name() const override { return name_; }
  std::string Description() const override { return description_; }

 private:
  StationNotebook(QWidget* widget, std::string area, std::string database, std::string name,
                  std::string description);
  QPointer<QWidget> widget_;
  QLineEdit* tag_ = nullptr;
  QLineEdit* desc_ = nullptr;
  std::string area_;
  std::string database_;
  std::string name_;
  std::string description_;
};

}  // namespace rz
