// The one binder between an editor's rules and its form: puts the fields the
// rules compute onto the controls named by their identifiers, and reports
// what the user changes back as FieldChange.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

#include "base/editor_field.h"

namespace rz {

class FieldBinder : public QObject {
  Q_OBJECT
 public:
  using ChangeHandler = std::function<void(const FieldChange&)>;

  // `form` holds the controls; `on_change` hears each change the user makes
  // (a line edit when it is left or Return is pressed, a choice or a check
  // box at once). A change reported while the handler runs (a line edit
  // losing focus to a message window) is dropped.
  FieldBinder(QWidget* form, ChangeHandler on_change);

  // Sets every field on its control. Controls that the form lacks are
  // skipped: one rule class may serve forms that show only part of it.
  void Apply(const FieldList& fields);

  // Below the editor's privilege threshold every bound control refuses
  // input; labels stay as they are. Apply keeps honouring it.
  void SetReadOnly(bool read_only);
  bool ReadOnly() const { return read_only_; }

  // Reports every line edit whose text differs from what was last applied,
  // as if it had been left: called before a page validates, so a value
  // typed but not yet committed is not lost.
  void Flush();

  QWidget* Form() const { return form_; }

  // How many changes users have made through any binder of the program. An
  // editor window notes it when it opens: a different count on closing
  // means a control was changed even when nothing reached the record yet.
  static long UserChanges();

 private:
  void Connect(QWidget* control, const EditorField& field);
  void ApplyOne(const EditorField& field);
  void Report(const FieldChange& change);
  void SetEnabled(QWidget* control, bool enabled);

  QPointer<QWidget> form_;
  ChangeHandler on_change_;
  std::map<std::string, EditorField> applied_;
  std::map<std::string, bool> connected_;
  bool read_only_ = false;
  bool in_change_ = false;
};

}  // namespace rz
