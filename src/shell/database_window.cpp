// The database window and its save.
#include "shell/database_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <filesystem>

#include "base/messages.h"
#include "base/privilege_level.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/names.h"
#include "rackmon/event_log.h"
#include "shell/event_log_rows.h"
#include "shell/byte_limit_validator.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"

namespace rz {
namespace {

// Message numbers in kCpucMessages: the question asked before leaving with unsaved edits, and the
// title of the first tab.
inline constexpr int kMsgValuesChanged = 36;
inline constexpr int kMsgGeneralTab = 74;

}  // namespace

// `work_area` must not be null, because its layout is read. The form is parented to the work area
// and added to its layout when one exists. The result is null when the form cannot be loaded or
// lacks the TAG or DESC field.
std::unique_ptr<DatabaseWindow> DatabaseWindow::Open(QWidget* work_area, std::string area,
                                                     std::string name, std::string description,
                                                     DatabaseRenameHooks hooks) {
  QWidget* widget = LoadForm("DatabaseWindow", work_area);
  if (!widget) return nullptr;
  if (work_area->layout()) work_area->layout()->addWidget(widget);
  std::unique_ptr<DatabaseWindow> window(new DatabaseWindow(
      widget, std::move(area), std::move(name), std::move(description), std::move(hooks)));
  // Returning here destroys the window, and its destructor deletes the form, so the form does not
  // stay in the work area.
  if (!window->tag_ || !window->desc_) return nullptr;
  widget->show();
  return window;
}

DatabaseWindow::DatabaseWindow(QWidget* widget, std::string area, std::string name,
                               std::string description, DatabaseRenameHooks hooks)
    : widget_(widget),
      hooks_(std::move(hooks)),
      area_(std::move(area)),
      name_(std::move(name)),
      description_(std::move(description)) {
  // The event page is bound before the name fields are looked up. The constructor leaves tag_ and
  // desc_ null when either field is missing, and Open checks for that. SetLevel, Changed, Validate
  // and Save dereference both fields.
  if (auto* note = FindControl<QTabWidget>(widget, "DatabaseNote")) {
    note->setTabText(0, QString::fromStdString(MessageOr(kCpucMessages, kMsgGeneralTab, "General")));
    BindEventPage(widget);
    if (QWidget* page = FindOptionalControl<QWidget>(widget, "EventInfo")) {
      note->setTabText(note->indexOf(page),
                       QString::fromStdString(MessageOr(kCpucMessages, kMsgEventsTab, "Events")));
      // The log is reread each time the events tab becomes current. The connection's context is
      // `widget`, which the destructor deletes, so the lambda's `this` cannot outlive the window.
      QObject::connect(note, &QTabWidget::currentChanged, widget, [this, note, page](int index) {
        if (note->widget(index) == page) RefreshEvents();
      });
    }
  }
  tag_ = FindControl<QLineEdit>(widget, "TAG");
  desc_ = FindControl<QLineEdit>(widget, "DESC");
  if (!tag_ || !desc_) return;
  // The fields accept no more bytes than a stored name can hold.
  LimitStoredBytes(tag_, kMaxNameLength);
  LimitStoredBytes(desc_, kMaxNameLength);
  tag_->setText(QString::fromStdString(name_));
  desc_->setText(QString::fromStdString(description_));
  SetLevel(CurrentPrivilegeLevel());
}

// QPointer gives null once the form is already gone, and deleting null does nothing.
DatabaseWindow::~DatabaseWindow() { delete widget_.data(); }

void DatabaseWindow::BindEventPage(QWidget* widget) {
  events_ = FindControl<QTableWidget>(widget, "E_EVENTS");
  event_error_ = FindControl<QLabel>(widget, "P_EVENT_ERROR");
  refresh_ = FindControl<QPushButton>(widget, "B_REFRESH");
  // When any of the three controls is missing, the button is not connected and no headings are
  // set.
  if (!events_ || !event_error_ || !refresh_) return;
  QStringList titles;
  for (const std::string& title : EventColumnTitles()) titles << QString::fromStdString(title);
  events_->setColumnCount(titles.size());
  events_->setHorizontalHeaderLabels(titles);
  events_->verticalHeader()->hide();
  events_->horizontalHeader()->setStretchLastSection(true);
  QObject::connect(refresh_, &QPushButton::clicked, widget, [this] { RefreshEvents(); });
  RefreshEvents();
}

void DatabaseWindow::RefreshEvents() {
  if (!events_) return;
  std::vector<EventEntry> entries;
  // A log not yet created reads as empty; a damaged one says so.
  const std::string path = EventLogPath(area_, name_);
  std::string error;
  // A missing log leaves `error` empty: the label is hidden and the table is emptied.
  if (std::filesystem::exists(path)) error = ReadEventLog(path, entries);
  event_error_->setText(QString::fromStdString(error));
  event_error_->setVisible(!error.empty());
  const std::vector<EventRow> rows = EventRows(entries);
  // Clearing first deletes the previous items. The table takes ownership of each new item.
  events_->clearContents();
  events_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const EventRow& row = rows[static_cast<size_t>(r)];
    const std::string* cells[] = {&row.time,    &row.category, &row.event,
                                  &row.station, &row.machine,  &row.tag};
    for (int c = 0; c < static_cast<int>(std::size(cells)); ++c)
      events_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(*cells[c])));
  }
  events_->resizeColumnsToContents();
}

void DatabaseWindow::SetMonitoring(bool running) {
  // Only the button is disabled; switching to the events tab still refreshes while monitoring
  // runs.
  if (refresh_) refresh_->setEnabled(!running);
}

void DatabaseWindow::SetLevel(int level) {
  // Only kSuper and higher levels may edit the name and the description.
  const bool editable = level >= kSuper;
  tag_->setReadOnly(!editable);
  desc_->setReadOnly(!editable);
}

bool DatabaseWindow::Changed() const {
  // The comparison is against the last saved values, untrimmed, so adding a blank counts as a
  // change.
  return tag_->text().toStdString() != name_ || desc_->text().toStdString() != description_;
}

bool DatabaseWindow::Validate() {
  // A name made only of blanks is refused with kMsgEmptyName, and nothing is saved.
  if (tag_->text().trimmed().isEmpty()) {
    ShowMessage(kCpucMessages, kMsgEmptyName);
    return false;
  }
  return true;
}

bool DatabaseWindow::Save() {
  if (!Validate()) return false;
  // The name is cut before the comparison, so text that cuts down to the current name is not a
  // rename.
  const std::string name = CutName(tag_->text().toStdString());
  const std::string description = desc_->text().toStdString();
  const bool renaming = name != name_;
  // The before hook runs only for a rename, and it runs ahead of SaveDatabase.
  if (renaming && hooks_.before) hooks_.before();
  const bool saved = SaveDatabase(area_, name_, name, description);
  if (renaming && hooks_.after) {
    // The folder carries the new name when the rename went through, even
    // if the record could not be written afterwards.
    const bool moved = saved || !std::filesystem::is_directory(DatabaseFolder(area_, name_));
    hooks_.after(moved ? name : name_);
  }
  // On failure name_ and description_ keep their old values, so Changed stays true and leaving
  // asks again.
  if (!saved) return false;
  name_ = name;
  description_ = description;
  // This writes back the cut name, so the field shows what was stored.
  tag_->setText(QString::fromStdString(name_));
  return true;
}

// Answering No returns true, so the move goes ahead and the edits are dropped. Only a failed or
// refused Save keeps the selection.
bool DatabaseWindow::SaveOnLeave() {
  if (!Changed()) return true;
  const std::string question = MessageOr(kCpucMessages, kMsgValuesChanged, "");
  if (Prompt(question, std::nullopt, ButtonSet::kYesNo, Button::kYes) != Button::kYes) return true;
  return Save();
}

}  // namespace rz
