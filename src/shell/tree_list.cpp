// The database tree widget bound to the plain tree of the database library.
#include "shell/tree_list.h"

#include <QDropEvent>
#include <QHash>
#include <QIcon>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "base/search_path.h"
#include "shell/tree_navigation.h"

namespace rz {
namespace {

// Each item keeps its TreeItem fields under its own role starting at Qt::UserRole, so ItemOf can
// read them back; the roles only need to differ from each other.
constexpr int kKindRole = Qt::UserRole;
constexpr int kSlotRole = Qt::UserRole + 1;
constexpr int kCommandRole = Qt::UserRole + 2;
constexpr int kMessageRole = Qt::UserRole + 3;
constexpr int kValueRole = Qt::UserRole + 4;
constexpr int kDescriptionRole = Qt::UserRole + 5;
// NameOf reads this role and not the display text, so lookups stay on the name even when the shown
// text is changed elsewhere.
constexpr int kNameRole = Qt::UserRole + 6;

// The item list format a tree widget puts on its drags.
const QString kItemListFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");

// Machines that the monitoring leaves out (setting A 0) are drawn grey.
const QColor kAlternateColour(0x80, 0x80, 0x80);

// The bitmap of an item kind, from Image/ along the search path; editor
// groups and entries have none.
const char* BitmapName(ItemKind kind) {
  switch (kind) {
    case ItemKind::kDatabase: return "Database";
    case ItemKind::kRack: return "Rack";
    case ItemKind::kCard: return "ZDU";
    case ItemKind::kStation: return "Plant";
    case ItemKind::kMachine: return "Machine";
    default: return nullptr;
  }
}

// Icons are cached per kind in a function-local static, empty ones too, so a missing bitmap is
// searched for only once; the cache is never emptied, so a bitmap added while running is not
// picked up.
QIcon IconOf(ItemKind kind) {
  static QHash<int, QIcon> icons;
  const auto found = icons.constFind(static_cast<int>(kind));
  if (found != icons.constEnd()) return *found;
  QIcon icon;
  if (const char* name = BitmapName(kind)) {
    // A missing bitmap leaves the item without one; the tree still works.
    if (auto path = FindFile(std::string(name) + ".bmp", false)) {
      const QPixmap pixmap(QString::fromStdString(*path));
      if (!pixmap.isNull()) icon = QIcon(pixmap);
    }
  }
  icons.insert(static_cast<int>(kind), icon);
  return icon;
}

// Builds the keys of the items already under `parent` (the top level when null), in their present
// order, for InsertPosition.
std::vector<SiblingKey> KeysOf(QTreeWidget* tree, const QTreeWidgetItem* parent) {
  std::vector<SiblingKey> keys;
  const int count = parent ? parent->childCount() : tree->topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    const QTreeWidgetItem* child = parent ? parent->child(i) : tree->topLevelItem(i);
    keys.push_back({TreeList::KindOf(child), TreeList::NameOf(child),
                    child->data(0, kSlotRole).toInt()});
  }
  return keys;
}

}  // namespace

// Drag and drop are turned on for both the widget and its viewport, and the filter below then
// takes over every drag and drop event.
TreeList::TreeList(QTreeWidget* tree, DropHandler on_drop)
    : tree_(tree), on_drop_(std::move(on_drop)) {
  tree_->setDragEnabled(true);
  tree_->setAcceptDrops(true);
  tree_->viewport()->setAcceptDrops(true);
  tree_->setDragDropMode(QAbstractItemView::DragDrop);
  tree_->setDefaultDropAction(Qt::CopyAction);
  // Mouse and drag events arrive at the viewport, not the tree widget, so the filter must sit
  // there.
  tree_->viewport()->installEventFilter(this);
}

TreeList::~TreeList() {
  // tree_ is a QPointer, so it is null when the widget went first and its viewport is not touched.
  if (tree_) tree_->viewport()->removeEventFilter(this);
}

QTreeWidgetItem* TreeList::Make(const TreeItem& item) const {
  auto* made = new QTreeWidgetItem;
  made->setText(0, QString::fromStdString(item.text));
  made->setData(0, kKindRole, static_cast<int>(item.kind));
  made->setData(0, kSlotRole, item.slot);
  made->setData(0, kCommandRole, item.command);
  made->setData(0, kMessageRole, item.message);
  made->setData(0, kValueRole, item.message_value);
  made->setData(0, kNameRole, QString::fromStdString(item.text));
  made->setData(0, kDescriptionRole, QString::fromStdString(item.description));
  if (!item.description.empty()) made->setToolTip(0, QString::fromStdString(item.description));
  made->setIcon(0, IconOf(item.kind));
  if (item.alternate) made->setForeground(0, kAlternateColour);
  // Only cards may be dragged, only racks take a drop.
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (item.kind == ItemKind::kCard) flags |= Qt::ItemIsDragEnabled;
  if (item.kind == ItemKind::kRack) flags |= Qt::ItemIsDropEnabled;
  made->setFlags(flags);
  // Children are appended in the order of item.children without InsertPosition; only the item
  // passed to Add is placed by the sort order.
  for (const TreeItem& child : item.children) made->addChild(Make(child));
  return made;
}

void TreeList::Fill(const std::vector<TreeItem>& items) {
  // Cleared before clear() deletes every item, so pressed_ cannot point at a deleted item.
  pressed_ = nullptr;
  tree_->clear();
  for (const TreeItem& item : items) Add(nullptr, item);
}

QTreeWidgetItem* TreeList::Add(QTreeWidgetItem* parent, const TreeItem& item) {
  QTreeWidgetItem* made = Make(item);
  const SiblingKey key{item.kind, item.text, item.slot};
  // Example: cards in slots 2 and 5 under a rack and a new card for slot 3 give position 1,
  // between them.
  const int at = static_cast<int>(InsertPosition(KeysOf(tree_, parent), key));
  if (parent) {
    parent->insertChild(at, made);
  } else {
    tree_->insertTopLevelItem(at, made);
  }
  // Expanding works once the item is in the tree, for its children too.
  std::function<void(QTreeWidgetItem*, const TreeItem&)> expand =
      [&](QTreeWidgetItem* shown, const TreeItem& data) {
        if (data.expanded) shown->setExpanded(true);
        for (int i = 0; i < shown->childCount() && i < static_cast<int>(data.children.size()); ++i)
          expand(shown->child(i), data.children[static_cast<size_t>(i)]);
      };
  expand(made, item);
  return made;
}

// Compares the stored name of each top-level item; with two databases of one name the first wins.
QTreeWidgetItem* TreeList::FindDatabase(const std::string& name) const {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree_->topLevelItem(i);
    if (NameOf(item) == name) return item;
  }
  return nullptr;
}

ItemKind TreeList::KindOf(const QTreeWidgetItem* item) {
  // An item whose kind role was never set reads as 0, which becomes the enumerator with that
  // value.
  return static_cast<ItemKind>(item->data(0, kKindRole).toInt());
}

std::string TreeList::NameOf(const QTreeWidgetItem* item) {
  return item->data(0, kNameRole).toString().toStdString();
}

// Children and the alternate colour are not read back; `expanded` comes from the widget's present
// state, not the value first given.
TreeItem TreeList::ItemOf(const QTreeWidgetItem* item) {
  TreeItem data;
  data.kind = KindOf(item);
  data.text = NameOf(item);
  data.description = item->data(0, kDescriptionRole).toString().toStdString();
  data.slot = item->data(0, kSlotRole).toInt();
  data.command = item->data(0, kCommandRole).toInt();
  data.message = item->data(0, kMessageRole).toInt();
  data.message_value = item->data(0, kValueRole).toInt();
  data.expanded = item->isExpanded();
  return data;
}

// Climbs from `item` to the top, inserting each kind at the front; a card under a rack under a
// database gives {database, rack, card}.
std::vector<ItemKind> TreeList::ChainOf(const QTreeWidgetItem* item) {
  std::vector<ItemKind> chain;
  for (; item; item = item->parent()) chain.insert(chain.begin(), KindOf(item));
  return chain;
}

// The search starts with `item` itself, so an item of `kind` returns itself.
QTreeWidgetItem* TreeList::Above(QTreeWidgetItem* item, ItemKind kind) {
  for (; item; item = item->parent()) {
    if (KindOf(item) == kind) return item;
  }
  return nullptr;
}

// Only the direct children of `parent` are searched; a null parent gives nullptr and the top level
// is not searched.
QTreeWidgetItem* TreeList::FindChild(const QTreeWidgetItem* parent, ItemKind kind,
                                     const std::string& name) {
  for (int i = 0; parent && i < parent->childCount(); ++i) {
    QTreeWidgetItem* child = parent->child(i);
    if (KindOf(child) == kind && NameOf(child) == name) return child;
  }
  return nullptr;
}

// Both the display text and the name role are set so that NameOf, FindChild and FindDatabase
// follow the new name; an empty description clears the tool tip.
void TreeList::SetNameAndDescription(QTreeWidgetItem* item, const std::string& name,
                                     const std::string& description) {
  item->setText(0, QString::fromStdString(name));
  item->setData(0, kNameRole, QString::fromStdString(name));
  item->setData(0, kDescriptionRole, QString::fromStdString(description));
  item->setToolTip(0, QString::fromStdString(description));
}

// Walks every item of the tree, so it costs time in proportion to the tree's size; a null item
// gives false at once.
bool TreeList::Holds(const QTreeWidgetItem* item) const {
  // The pressed item may have gone with a change of the tree since.
  for (QTreeWidgetItemIterator it(tree_); item && *it; ++it) {
    if (*it == item) return true;
  }
  return false;
}

bool TreeList::eventFilter(QObject* watched, QEvent* event) {
  // Events for any other object, or after the widget is gone, go to the base class unchanged.
  if (!tree_ || watched != tree_->viewport()) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // The drop event carries no pointer to the dragged item, so the item under the press (null
      // over empty space) is kept as the drag's source.
      pressed_ = tree_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Every drop is taken here so that the widget never moves items on
      // its own; what the drop means is decided on the drop.
      auto* drag = static_cast<QDropEvent*>(event);
      // A copy action keeps the widget from removing the dragged item from its old place.
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // The dragged item is the one pressed in this tree when the drag
      // carries the tree's own item list; anything else has no source.
      QTreeWidgetItem* source =
          drop->mimeData() && drop->mimeData()->hasFormat(kItemListFormat) && Holds(pressed_)
              ? pressed_
              : nullptr;
      // The item under the drop point, null over empty space.
      QTreeWidgetItem* target = tree_->itemAt(drop->position().toPoint());
      pressed_ = nullptr;
      // The drop is accepted with IgnoreAction, so the dragging view neither moves nor removes
      // anything; every change is left to the handler.
      drop->setDropAction(Qt::IgnoreAction);
      drop->accept();
      // The handler runs last, after pressed_ was reset, so it may rebuild the tree without
      // leaving a stale press behind.
      if (on_drop_) on_drop_(source, target);
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace rz
