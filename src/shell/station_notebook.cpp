// The station notebook and its save.
#include "shell/station_notebook.h"

#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>

#include "base/messages.h"
#include "base/privilege_level.h"
#include "database/names.h"
#include "database/plant_item_rules.h"
#include "shell/byte_limit_validator.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"

namespace rz {
namespace {

inline constexpr int kMsgValuesChanged = 36;
inline constexpr int kMsgGeneralTab = 74;

}  // namespace

// There are two nullptr returns. The first is when the form cannot be loaded. The second is when
// TAG or DESC is missing.
std::unique_ptr<StationNotebook> StationNotebook::Open(QWidget* work_area, std::string area,
                                                       std::string database, std::string name,
                                                       std::string description) {
  QWidget* widget = LoadForm("StationWindow", work_area);
  if (!widget) return nullptr;
  // The form joins the work area's layout only if the work area has one; otherwise it is only
  // parented to it.
  if (work_area->layout()) work_area->layout()->addWidget(widget);
  std::unique_ptr<StationNotebook> notebook(new StationNotebook(
      widget, std::move(area), std::move(database), std::move(name), std::move(description)));
  // Discarding the notebook here runs its destructor, which deletes the loaded form.
  if (!notebook->tag_ || !notebook->desc_) return nullptr;
  widget->show();
  return notebook;
}

StationNotebook::StationNotebook(QWidget* widget, std::string area, std::string database,
                                 std::string name, std::string description)
    : widget_(widget),
      area_(std::move(area)),
      database_(std::move(database)),
      name_(std::move(name)),
      description_(std::move(description)) {
  // The first tab is titled from message 74, with "General" as the fall-back.
  if (auto* note = FindControl<QTabWidget>(widget, "StationNote"))
    note->setTabText(0, QString::fromStdString(MessageOr(kCpucMessages, kMsgGeneralTab, "General")));
  tag_ = FindControl<QLineEdit>(widget, "TAG");
  desc_ = FindControl<QLineEdit>(widget, "DESC");
  // If a control is missing, construction stops here and Open discards the object. The other
  // methods can therefore assume that tag_ and desc_ exist.
  if (!tag_ || !desc_) return;
  LimitStoredBytes(tag_, kMaxNameLength);
  LimitStoredBytes(desc_, kMaxNameLength);
  tag_->setText(QString::fromStdString(name_));
  desc_->setText(QString::fromStdString(description_));
  // Editing is set from the current level right away, so a read-only session opens with read-only
  // fields.
  SetLevel(CurrentPrivilegeLevel());
}

// If the form's parent has already deleted it, QPointer yields null and this delete does nothing.
StationNotebook::~StationNotebook() { delete widget_.data(); }

void StationNotebook::SetLevel(int level) {
  const bool editable = level >= kNotebookEditLevel;
  tag_->setReadOnly(!editable);
  desc_->setReadOnly(!editable);
}

bool StationNotebook::Changed() const {
  // The whole texts are compared, so a change in whitespace alone also counts as a change.
  return tag_->text().toStdString() != name_ || desc_->text().toStdString() != description_;
}

bool StationNotebook::Validate() {
  // A name made only of spaces is rejected, while surrounding spaces in a valid name are kept.
  if (tag_->text().trimmed().isEmpty()) {
    ShowMessage(kCpucMessages, kMsgEmptyName);
    return false;
  }
  return true;
}

bool StationNotebook::Save() {
  if (!Validate()) return false;
  const std::string name = CutName(tag_->text().toStdString());
  const std::string description = desc_->text().toStdString();
  // The old name_ goes along with the new name so that the station can be renamed. If this fails,
  // the fields keep the user's edits and the stored values stay old.
  if (!SaveStation(area_, database_, name_, name, description)) return false;
  name_ = name;
  description_ = description;
  // TAG now shows the cut name, so Changed() is false again right after a save.
  tag_->setText(QString::fromStdString(name_));
  return true;
}

bool StationNotebook::SaveOnLeave() {
  if (!Changed()) return true;
  const std::string question = MessageOr(kCpucMessages, kMsgValuesChanged, "");
  // Any answer other than Yes returns true, so the user may leave without saving. Only a failed
  // Save blocks leaving.
  if (Prompt(question, std::nullopt, ButtonSet::kYesNo, Button::kYes) != Button::kYes) return true;
  return Save();
}

}  // namespace rz
