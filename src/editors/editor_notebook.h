// EditorNotebook: a notebook of editor pages that validates the page being
// left before it shows another, and reloads the page it shows.
#pragma once

#include <QTabWidget>

#include <memory>
#include <vector>

#include "editors/editor_page.h"

namespace rz {

class EditorNotebook : public QTabWidget {
  Q_OBJECT
 public:
  explicit EditorNotebook(QWidget* parent = nullptr);
  ~EditorNotebook() override;

  // Adds a page under `caption`; the notebook owns it.
  EditorPage* AddPage(std::unique_ptr<EditorPage> page, const QString& caption);
  // Takes the page at `index` out and deletes it (a kind with one output).
  void RemovePage(int index);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  EditorPage* Page(int index) const;

  // Stores the page shown; false when it refused.
  bool StoreCurrent();
  // Stores every page, the one shown first; the first refusal stops and
  // its page is shown.
  bool StoreAll();
  void ReloadCurrent();
  void ApplyLevel(int level);

 private:
  void PageChanging(int index);

  std::vector<std::unique_ptr<EditorPage>> pages_;
  int shown_ = -1;
  bool switching_ = false;
};

}  // namespace rz
