// The bus view pages of the rack window: the bus and card trees, the
// assignment page with B_APPLY and B_REMOVE, and the JUC and HBQ jumper lists.
#pragma once

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class QWidget;

namespace rz {

class RackEdit;

class BusView {
 public:
  // Finds the pages' controls in the rack window's form; nullptr when one
  // is missing.
  static std::unique_ptr<BusView> Bind(QWidget* form, RackEdit& edit);

  // Shows the bus assignment of the rack as it is now.
  void Refresh();
  void SetEditable(bool editable);
  // B_APPLY and B_REMOVE.
  void Apply();
  void Remove();
  // B_JUMPER_INFO of the JUC or HBQ page: the page's jumper list in a status
  // window, to print or save.
  QWidget* ShowJumperList(bool juc);

 private:
  BusView(QWidget* form, RackEdit& edit);
  bool Find();
  void ChoiceChanged();
  int ChosenSlot() const;

  QWidget* form_;
  RackEdit& edit_;
  QTreeWidget* bus_tree_ = nullptr;
  QTreeWidget* card_tree_ = nullptr;
  QRadioButton* raw_ = nullptr;
  QRadioButton* discrete_ = nullptr;
  QComboBox* slot_ = nullptr;
  QSpinBox* channel_ = nullptr;
  QSpinBox* line_ = nullptr;
  QCheckBox* polarity_ = nullptr;
  QLabel* assignment_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* remove_ = nullptr;
  QComboBox* juc_slot_ = nullptr;
  QListWidget* juc_list_ = nullptr;
  QComboBox* hbq_entry_ = nullptr;
  QListWidget* hbq_list_ = nullptr;
};

}  // namespace rz
