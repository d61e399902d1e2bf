// The generic binder of editor fields to form controls.
#include "ui/field_binder.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>

#include <atomic>

namespace rz {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The hint wins over the range; with both empty the tip is empty.
QString ToolTip(const EditorField& field) {
  if (!field.hint.empty()) return Q(field.hint);
  return Q(field.range);
}

// One counter for all binders in the process, atomic so that any thread may read it.
std::atomic<long> user_changes{0};

}  // namespace

// Counts the reports that reached a change handler, across all binders.
long FieldBinder::UserChanges() { return user_changes; }

FieldBinder::FieldBinder(QWidget* form, ChangeHandler on_change)
    : QObject(form), form_(form), on_change_(std::move(on_change)) {}

// in_change_ stops a second report while the handler runs, for instance when focus moves during
// its work and a line edit fires editingFinished again; read-only binders report nothing.
void FieldBinder::Report(const FieldChange& change) {
  if (in_change_ || read_only_ || !on_change_) return;
  in_change_ = true;
  ++user_changes;
  on_change_(change);
  in_change_ = false;
}

void FieldBinder::Connect(QWidget* control, const EditorField& field) {
  // Apply runs many times for one form; connected_ keeps each field id to a single connection, and
  // operator[] first inserts false for an unseen id.
  if (connected_[field.id]) return;
  connected_[field.id] = true;
  const std::string id = field.id;
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    // editingFinished fires on Enter and on focus loss even without an edit, so the text is
    // compared with the last applied one: applied "12" and left as "12" reports nothing.
    connect(edit, &QLineEdit::editingFinished, this, [this, id, edit] {
      const auto it = applied_.find(id);
      const std::string text = edit->text().toStdString();
      if (it != applied_.end() && it->second.text == text) return;
      Report({id, text, -1});
    });
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // activated fires only for the user's choice, not for setCurrentIndex; choosing the applied
    // index again reports nothing.
    connect(combo, &QComboBox::activated, this, [this, id](int index) {
      const auto it = applied_.find(id);
      if (it != applied_.end() && it->second.index == index) return;
      Report({id, {}, index});
    });
  } else if (auto* list = qobject_cast<QListWidget*>(control)) {
    // currentRowChanged also fires on programmatic changes, which ApplyOne blocks; a row equal to
    // the applied index is dropped.
    connect(list, &QListWidget::currentRowChanged, this, [this, id](int index) {
      const auto it = applied_.find(id);
      if (it != applied_.end() && it->second.index == index) return;
      Report({id, {}, index});
    });
  } else if (auto* box = qobject_cast<QAbstractButton*>(control); box && box->isCheckable()) {
    // A checkable button reports each click as 1 for checked or 0 for unchecked, without comparing
    // to the applied value.
    connect(box, &QAbstractButton::clicked, this,
            [this, id](bool checked) { Report({id, {}, checked ? 1 : 0}); });
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
    // Handled like a line edit: the spin box's text is reported only when it differs from the
    // applied text.
    connect(spin, &QAbstractSpinBox::editingFinished, this, [this, id, spin] {
      const auto it = applied_.find(id);
      const std::string text = spin->text().toStdString();
      if (it != applied_.end() && it->second.text == text) return;
      Report({id, text, -1});
    });
  }
}

void FieldBinder::SetEnabled(QWidget* control, bool enabled) {
  // Labels keep their state; every other control is enabled only when the field allows it and the
  // binder is not read-only.
  if (qobject_cast<QLabel*>(control)) return;
  control->setEnabled(enabled && !read_only_);
}

void FieldBinder::ApplyOne(const EditorField& field) {
  // Radio buttons standing for the entries of a choice.
  if (field.kind == FieldKind::kChoice && !field.option_ids.empty()) {
    for (size_t i = 0; i < field.option_ids.size(); ++i) {
      auto* radio = form_->findChild<QAbstractButton*>(Q(field.option_ids[i]));
      if (!radio) continue;
      // Connections are tracked per option id, so each radio is wired once even though all of them
      // report under one field id.
      if (!connected_[field.option_ids[i]]) {
        connected_[field.option_ids[i]] = true;
        const std::string id = field.id;
        const int index = static_cast<int>(i);
        connect(radio, &QAbstractButton::clicked, this, [this, id, index](bool checked) {
          // Only the newly checked radio reports; the click on one already checked or the
          // unchecking is ignored.
          if (!checked) return;
          const auto it = applied_.find(id);
          if (it != applied_.end() && it->second.index == index) return;
          Report({id, {}, index});
        });
      }
      const QSignalBlocker block(radio);
      radio->setCheckable(true);
      radio->setAutoExclusive(true);
      // Example: index 2 checks the third radio; an entry text, when present, replaces the radio's
      // form text.
      radio->setChecked(static_cast<int>(i) == field.index);
      if (i < field.items.size() && !field.items[i].empty()) radio->setText(Q(field.items[i]));
      radio->setVisible(field.visible);
      SetEnabled(radio, field.enabled);
    }
    return;
  }
  // The field id is the control's object name; a field without a control is skipped here but still
  // recorded in applied_ by Apply.
  QWidget* control = form_->findChild<QWidget*>(Q(field.id));
  if (!control) return;
  Connect(control, field);
  // Signals stay blocked while the values below are set, so filling the controls produces no
  // change reports.
  const QSignalBlocker block(control);
  control->setVisible(field.visible);
  SetEnabled(control, field.enabled);
  const QString tip = ToolTip(field);
  // A label with no tip keeps the tool tip of its form; every other control gets the tip, which an
  // empty one clears.
  if (!tip.isEmpty() || field.kind != FieldKind::kLabel) control->setToolTip(tip);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(Q(field.text));
    edit->setReadOnly(field.read_only);
    // A length of zero or less keeps the limit the form gives.
    if (field.max_length > 0) edit->setMaxLength(field.max_length);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // The items are rebuilt on each Apply, then the field's index is selected; -1 leaves none
    // selected.
    combo->clear();
    for (const std::string& item : field.items) combo->addItem(Q(item));
    combo->setCurrentIndex(field.index);
  } else if (auto* list = qobject_cast<QListWidget*>(control)) {
    list->clear();
    for (const std::string& item : field.items) list->addItem(Q(item));
    list->setCurrentRow(field.index);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    if (field.kind == FieldKind::kCheck) {
      group->setCheckable(true);
      // For a check field only index 1 means checked; any other value leaves it unchecked.
      group->setChecked(field.index == 1);
    } else if (!field.text.empty()) {
      group->setTitle(Q(field.text));
    }
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    if (field.kind == FieldKind::kCheck) {
      button->setCheckable(true);
      button->setChecked(field.index == 1);
    } else if (!field.text.empty()) {
      button->setText(Q(field.text));
    }
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
    // The text goes straight into the spin box's inner line edit, which sets what is shown without
    // going through the spin box's value.
    if (auto* line = spin->findChild<QLineEdit*>()) line->setText(Q(field.text));
    spin->setReadOnly(field.read_only);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(Q(field.text));
  }
}

void FieldBinder::Apply(const FieldList& fields) {
  if (!form_) return;
  for (const EditorField& field : fields) {
    ApplyOne(field);
    // The stored copy is the baseline that the handlers in Connect and Flush compare against; it
    // is replaced after the controls were filled.
    applied_[field.id] = field;
  }
}

// Only the enabled state of applied controls is redone; their values stay, and while read-only
// Report passes nothing on.
void FieldBinder::SetReadOnly(bool read_only) {
  read_only_ = read_only;
  if (!form_) return;
  for (const auto& [id, field] : applied_) {
    if (field.kind == FieldKind::kChoice && !field.option_ids.empty()) {
      for (const std::string& option : field.option_ids) {
        if (auto* radio = form_->findChild<QWidget*>(Q(option))) SetEnabled(radio, field.enabled);
      }
      continue;
    }
    if (auto* control = form_->findChild<QWidget*>(Q(id))) SetEnabled(control, field.enabled);
  }
}

void FieldBinder::Flush() {
  if (!form_) return;
  // A copy of applied_ is walked because Report runs the handler, which may call Apply and change
  // applied_ during the loop.
  for (const auto& [id, field] : std::map<std::string, EditorField>(applied_)) {
    // Only text and number fields are flushed; a line edit still being typed in has not fired
    // editingFinished yet, so its text would be lost without this.
    if (field.kind != FieldKind::kText && field.kind != FieldKind::kNumber) continue;
    auto* edit = form_->findChild<QLineEdit*>(Q(id));
    // Disabled and read-only edits cannot hold user input and are skipped.
    if (!edit || !edit->isEnabled() || edit->isReadOnly()) continue;
    const std::string text = edit->text().toStdString();
    if (text != field.text) Report({id, text, -1});
  }
}

}  // namespace rz
