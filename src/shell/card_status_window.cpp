// The status list window over the status lines.
#include "shell/card_status_window.h"

#include <QListWidget>

#include "comms/card_operations.h"

namespace rz {

QListWidget* CreateCardStatusWindow(const std::vector<std::string>& lines,
                                    QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(kCardStatusWindowName);
  list->setAttribute(Qt::WA_DeleteOnClose);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The lines indent their bits with blanks: a fixed-pitch font keeps the
  // columns of the card's report.
  list->setFont(QFont(QStringLiteral("Monospace")));
  for (const std::string& line : lines) list->addItem(QString::fromStdString(line));
  list->show();
  return list;
}

QListWidget* OpenCardStatusWindow(CardRoute& route, QWidget* parent) {
  const auto lines = ReadCardStatus(route);
  if (!lines) return nullptr;
  return CreateCardStatusWindow(*lines, parent);
}

}  // namespace rz
