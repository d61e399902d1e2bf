// EditorPage: what a notebook needs of one editor page, whatever it edits.
#pragma once

class QWidget;

namespace rz {

class EditorPage {
 public:
  virtual ~EditorPage() = default;
  // The page's form; the notebook puts it into a tab.
  virtual QWidget* Widget() const = 0;
  // The page is shown: its fields are loaded again from the record.
  virtual void Reload() = 0;
  // The page is left or confirmed: values typed but not committed are
  // taken, the page validates and stores into the record. False when a
  // check failed; its message has been shown and the page keeps focus.
  virtual bool Store() = 0;
  // The privilege level changed (or the page opened): the page makes
  // itself read-only below its threshold and editable from it.
  virtual void ApplyLevel(int level) = 0;
};

}  // namespace rz
