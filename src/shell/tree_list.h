// The database tree TreeList: items made from the plain tree, their
// bitmaps, colours and expand state, and the drop of a card onto a rack.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "database/database_tree.h"


namespace rz {

class TreeList : public QObject {
  Q_OBJECT
 public:
  // Receives the item dragged (nullptr when the drop came from elsewhere)
  // and the item it was dropped on (nullptr for empty space).
  using DropHandler = std::function<void(QTreeWidgetItem* source, QTreeWidgetItem* target)>;
  TreeList(QTreeWidget* tree, DropHandler on_drop);
  ~TreeList() override;

  QTreeWidget* Widget() const { return tree_; }
  // Empties the tree and shows `items`.
  void Fill(const std::vector<TreeItem>& items);
  // Adds `item` (with its children) under `parent`, or at the top for
  // nullptr, at the place a refill would give it.
  QTreeWidgetItem* Add(QTreeWidgetItem* parent, const TreeItem& item);
  QTreeWidgetItem* FindDatabase(const std::string& name) const;

  static ItemKind KindOf(const QTreeWidgetItem* item);
  // The item's own data, without its children.
  static TreeItem ItemOf(const QTreeWidgetItem* item);
  static std::string NameOf(const QTreeWidgetItem* item);
  // The kinds from the top item down to `item`.
  static std::vector<ItemKind> ChainOf(const QTreeWidgetItem* item);
  // `item` itself or the nearest item above it of `kind`; nullptr if none.
  static QTreeWidgetItem* Above(QTreeWidgetItem* item, ItemKind kind);
  static QTreeWidgetItem* FindChild(const QTreeWidgetItem* parent, ItemKind kind,
                                    const std::string& name);
  // A new name and description shown for an item.
  static void SetNameAndDescription(QTreeWidgetItem* item, const std::string& name,
                                    const std::string& description);
  // The drag in progress starts at the item the mouse was pressed on.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTreeWidgetItem* Make(const TreeItem& item) const;
  bool Holds(const QTreeWidgetItem* item) const;
  QPointer<QTreeWidget> tree_;
  DropHandler on_drop_;
  QTreeWidgetItem* pressed_ = nullptr;
};

}  // namespace rz
