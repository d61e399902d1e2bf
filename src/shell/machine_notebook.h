// The machine notebook of the work area (MachineWindow): name and
// description, the storage settings of network monitoring, and the rack
// whose points the machine follows.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/plant_item_rules.h"
#include "shell/item_notebook.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QTabWidget;

namespace rz {

class MachineNotebook : public ItemNotebook {
 public:
  // Receives the page events 12005 and 12010.
  using Post = std::function<void(int command)>;

  // Loads "MachineWindow" into `work_area` for the machine file read into
  // `rules`. nullptr when the form cannot be loaded.
  static std::unique_ptr<MachineNotebook> Open(QWidget* work_area, MachineRules rules, Post post);
  ~MachineNotebook() override;

  QWidget* Widget() const override { return widget_; }
  void SetLevel(int level) override;
  bool Validate() override;
  bool Save() override;
  bool SaveOnLeave() override;
  bool Changed() const override { return rules_.Changed(); }
  std::string Name() const override;
  std::string Description() const override;
  // 12005 reloads the storage page, 12010 fills the point page from the
  // database's monitored points.
  void PageEvent(int command, const std::vector<MonitoredPoint>& points) override;

  const MachineRules& Rules() const { return rules_; }

 private:
  MachineNotebook(QWidget* widget, MachineRules rules, Post post);
  bool Bind();
  void LoadGeneral();
  void LoadStorage();
  void FillRacks();
  void FillPoints();
  void RackChosen(int index);
  void ClaimChanged(QListWidgetItem* item);
  void PageTurned(int index);

  QPointer<QWidget> widget_;
  MachineRules rules_;
  Post post_;
  std::vector<MonitoredPoint> points_;
  bool editable_ = false;
  bool filling_ = false;  // the code sets the controls itself
  QTabWidget* note_ = nullptr;
  QLineEdit* tag_ = nullptr;
  QLineEdit* desc_ = nullptr;
  QCheckBox* store_ = nullptr;
  QSpinBox* interval_ = nullptr;
  QSpinBox* alarm_interval_ = nullptr;
  QSpinBox* average_ = nullptr;
  QComboBox* rack_ = nullptr;
  QListWidget* points_list_ = nullptr;
};

}  // namespace rz
