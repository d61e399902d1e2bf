// A notebook of editor pages: validate when left, reload when shown.
#include "editors/editor_notebook.h"

#include <QSignalBlocker>
#include <QWidget>

namespace rz {

// Every tab switch passes through PageChanging, which either accepts it or puts the old page back
// in front.
EditorNotebook::EditorNotebook(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, &EditorNotebook::PageChanging);
}

EditorNotebook::~EditorNotebook() = default;

EditorPage* EditorNotebook::AddPage(std::unique_ptr<EditorPage> page, const QString& caption) {
  EditorPage* added = page.get();
  pages_.push_back(std::move(page));
  {
    // Adding the first tab would emit currentChanged while shown_ is still -1. The signal is
    // blocked and the first page is reloaded by hand below.
    const QSignalBlocker block(this);
    addTab(added->Widget(), caption);
  }
  // shown_ stays -1 until a tab exists. The first page added becomes current (index 0) and gets
  // its one initial Reload.
  if (shown_ < 0) {
    shown_ = currentIndex();
    if (shown_ >= 0) Page(shown_)->Reload();
  }
  return added;
}

void EditorNotebook::RemovePage(int index) {
  if (index < 0 || index >= PageCount()) return;
  {
    // Removing a tab moves the current index. With signals blocked, no page is stored or reloaded
    // by that move, and shown_ is resynced afterwards.
    const QSignalBlocker block(this);
    removeTab(index);
  }
  QWidget* widget = pages_[index]->Widget();
  pages_.erase(pages_.begin() + index);
  // removeTab does not delete the page widget, so it is deleted here once its page entry is gone.
  delete widget;
  shown_ = currentIndex();
}

EditorPage* EditorNotebook::Page(int index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  return pages_[index].get();
}

void EditorNotebook::PageChanging(int index) {
  // setCurrentIndex below emits currentChanged again, and this flag makes that nested call do
  // nothing.
  if (switching_) return;
  EditorPage* left = Page(shown_);
  // For example, with page 0 shown the user clicks tab 2 and page 0's Store fails. The index is
  // set back to 0 and shown_ stays 0.
  if (left && shown_ != index && !left->Store()) {
    // The page that refused stays in front with its message.
    switching_ = true;
    setCurrentIndex(shown_);
    switching_ = false;
    if (left->Widget()) left->Widget()->setFocus();
    return;
  }
  shown_ = index;
  if (EditorPage* page = Page(index)) page->Reload();
}

bool EditorNotebook::StoreCurrent() {
  EditorPage* page = Page(currentIndex());
  return !page || page->Store();
}

bool EditorNotebook::StoreAll() {
  if (!StoreCurrent()) return false;
  for (int i = 0; i < PageCount(); ++i) {
    // The current page was already stored by StoreCurrent.
    if (i == currentIndex()) continue;
    if (!pages_[i]->Store()) {
      // The refused page is brought forward without being stored again or reloaded, so the wrong
      // entry stays visible for correction.
      switching_ = true;
      setCurrentIndex(i);
      shown_ = i;
      switching_ = false;
      return false;
    }
  }
  return true;
}

void EditorNotebook::ReloadCurrent() {
  if (EditorPage* page = Page(currentIndex())) page->Reload();
}

void EditorNotebook::ApplyLevel(int level) {
  for (auto& page : pages_) page->ApplyLevel(level);
}

}  // namespace rz
