// The database window and its save.
#include "shell/database_window.h"

#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>

#include "base/messages.h"
#include "base/privilege_level.h"
#include "database/database_operations.h"
#include "database/names.h"
#include "shell/byte_limit_validator.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"

namespace rz {
namespace {

inline constexpr int kMsgValuesChanged = 36;
inline constexpr int kMsgGeneralTab = 74;

}  // namespace

std::unique_ptr<DatabaseWindow> DatabaseWindow::Open(QWidget* work_area, std::string area,
                                                     std::string name, std::string description) {
  QWidget* widget = LoadForm("DatabaseWindow", work_area);
  if (!widget) return nullptr;
  if (work_area->layout()) work_area->layout()->addWidget(widget);
  std::unique_ptr<DatabaseWindow> window(
      new DatabaseWindow(widget, std::move(area), std::move(name), std::move(description)));
  if (!window->tag_ || !window->desc_) return nullptr;
  widget->show();
  return window;
}

DatabaseWindow::DatabaseWindow(QWidget* widget, std::string area, std::string name,
                               std::string description)
    : widget_(widget),
      area_(std::move(area)),
      name_(std::move(name)),
      description_(std::move(description)) {
  if (auto* note = FindControl<QTabWidget>(widget, "DatabaseNote")) {
    // The events of a database belong to its station notebook, not here.
    if (auto* events = FindOptionalControl<QWidget>(widget, "EventInfo")) {
      note->removeTab(note->indexOf(events));
      events->deleteLater();
    }
    note->setTabText(0, QString::fromStdString(MessageOr(kCpucMessages, kMsgGeneralTab, "General")));
  }
  tag_ = FindControl<QLineEdit>(widget, "TAG");
  desc_ = FindControl<QLineEdit>(widget, "DESC");
  if (!tag_ || !desc_) return;
  LimitStoredBytes(tag_, kMaxNameLength);
  LimitStoredBytes(desc_, kMaxNameLength);
  tag_->setText(QString::fromStdString(name_));
  desc_->setText(QString::fromStdString(description_));
  SetLevel(CurrentPrivilegeLevel());
}

DatabaseWindow::~DatabaseWindow() { delete widget_.data(); }

void DatabaseWindow::SetLevel(int level) {
  const bool editable = level >= kSuper;
  tag_->setReadOnly(!editable);
  desc_->setReadOnly(!editable);
}

bool DatabaseWindow::Changed() const {
  return tag_->text().toStdString() != name_ || desc_->text().toStdString() != description_;
}

bool DatabaseWindow::Validate() {
  if (tag_->text().trimmed().isEmpty()) {
    ShowMessage(kCpucMessages, kMsgEmptyName);
    return false;
  }
  return true;
}

bool DatabaseWindow::Save() {
  if (!Validate()) return false;
  const std::string name = CutName(tag_->text().toStdString());
  const std::string description = desc_->text().toStdString();
  if (!SaveDatabase(area_, name_, name, description)) return false;
  name_ = name;
  description_ = description;
  tag_->setText(QString::fromStdString(name_));
  return true;
}

bool DatabaseWindow::SaveOnLeave() {
  if (!Changed()) return true;
  const std::string question = MessageOr(kCpucMessages, kMsgValuesChanged, "");
  if (Prompt(question, std::nullopt, ButtonSet::kYesNo, Button::kYes) != Button::kYes) return true;
  return Save();
}

}  // namespace rz
