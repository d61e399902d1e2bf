// The status list window over the status lines.
#include "shell/card_status_window.h"

#include <QListWidget>

#include "comms/card_operations.h"

namespace rz {

QListWidget* MakeCardStatusList(const std::vector<std::string>& lines) {
  auto* list = new QListWidget;
  list->setObjectName(kCardStatusWindowName);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The lines indent their bits with blanks: a fixed-pitch font keeps the
  // columns of the card's report.
  list->setFont(QFont(QStringLiteral("Monospace")));
  for (const std::string& line : lines) list->addItem(QString::fromStdString(line));
  return list;
}

QListWidget* CreateCardStatusWindow(const std::vector<std::string>& lines,
                                    QWidget* parent) {
  QListWidget* list = MakeCardStatusList(lines);
  list->setParent(parent);
  list->setAttribute(Qt::WA_DeleteOnClose);
  list->show();
  return list;
}

QListWidget* OpenCardStatusWindow(CardRoute& route, QWidget* parent) {
  const auto lines = ReadCardStatus(route);
  if (!lines) return nullptr;
  return CreateCardStatusWindow(*lines, parent);
}

QListWidget* ReadCardStatusList(CardRoute& route) {
  const auto lines = ReadCardStatus(route);
  if (!lines) return nullptr;
  return MakeCardStatusList(*lines);
}

}  // namespace rz
