// The card main window over its form.
#include "shell/card_main_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableWidget>

#include "base/messages.h"
#include "base/search_path.h"
#include "shell/card_main_window_texts.h"
#include "ui/assertion.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"

namespace rz {
namespace {

// Message numbers of ZDUCMessages: the field hints and the name list's
// column headings.
constexpr int kMsgPlaceHint = 417;
constexpr int kMsgSlotHint = 418;
constexpr int kMsgHeadingMeasurement = 618;
constexpr int kMsgHeadingPoint = 1119;
constexpr int kMsgHeadingStation = 1117;
constexpr int kMsgHeadingMachine = 1118;

QString Zduc(int number, const char* fallback) {
  return QString::fromStdString(MessageOr(kZducMessages, number, fallback));
}

void SetField(QWidget* form, const char* id, const std::string& text) {
  if (auto* field = FindControl<QLineEdit>(form, id)) {
    field->setText(QString::fromStdString(text));
    field->setCursorPosition(0);
  }
}

void SetHint(QWidget* form, const char* id, const QString& hint) {
  if (auto* field = FindControl<QLineEdit>(form, id)) field->setToolTip(hint);
}

void SetHeadings(QTableWidget* table) {
  table->setHorizontalHeaderLabels({Zduc(kMsgHeadingMeasurement, "Measurement"),
                                    Zduc(kMsgHeadingPoint, "Point"),
                                    Zduc(kMsgHeadingStation, "Station"),
                                    Zduc(kMsgHeadingMachine, "Machine")});
  // The measurement names keep their width; the names from the database
  // share what is left.
  QHeaderView* header = table->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Stretch);
  header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // Twelve rows are read at a glance without scrolling.
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
}

}  // namespace

CardMainWindow::CardMainWindow() : form_(LoadForm(kCardMainWindowName)) {
  if (!form_) {
    AssertionFailure(__FILE__, __LINE__);  // the form ships in menu.znc
    return;
  }
  SetHint(form_, "E_LOCATION", Zduc(kMsgPlaceHint, "Set in the rack's settings"));
  SetHint(form_, "E_RACK", Zduc(kMsgPlaceHint, "Set in the rack's settings"));
  SetHint(form_, "E_SLOT", Zduc(kMsgSlotHint, "The slot of the card in its rack"));
  if (auto* table = FindControl<QTableWidget>(form_, "E_NAME_INFO_WIN")) SetHeadings(table);
}

CardMainWindow::~CardMainWindow() {
  // The work area owns the form once it shows it; a form never shown is ours.
  if (form_ && !form_->parent()) delete form_.data();
}

void CardMainWindow::Fill(const CardWindowContent& content) {
  if (!form_ || !content.config) return;
  const CardConfig& config = *content.config;
  SetField(form_, "E_LOCATION", content.location);
  SetField(form_, "E_RACK", content.rack);
  SetField(form_, "E_SLOT", std::to_string(config.slot_number));
  if (auto* label = FindControl<QLabel>(form_, "P_LAST_DOWNLOAD")) {
    const std::string name = MessageOr(kZducMessages, kMsgLastDownload, "Last Download");
    label->setText(QString::fromStdString(LastDownloadLine(name, config)));
  }
  if (auto* table = FindControl<QTableWidget>(form_, "E_NAME_INFO_WIN")) {
    table->setRowCount(static_cast<int>(content.rows.size()));
    for (int row = 0; row < static_cast<int>(content.rows.size()); ++row) {
      const PointNameRow& names = content.rows[row];
      const std::string* cells[] = {&names.physical, &names.point, &names.station,
                                    &names.machine};
      for (int column = 0; column < 4; ++column)
        table->setItem(row, column, new QTableWidgetItem(QString::fromStdString(*cells[column])));
    }
  }
  ShowPicture(content.rack, config.slot_number);
}

void CardMainWindow::ShowPicture(const std::string& rack, int slot) {
  auto* picture = FindControl<QLabel>(form_, "E_MAIN_PICTURE");
  if (!picture) return;
  picture_path_.clear();
  QPixmap pixmap;
  // A picture drawn for this rack and slot wins; a file that is missing or
  // cannot be read gives way to the card's general picture.
  for (const std::string& name : CardPictureNames(rack, slot)) {
    const auto path = FindFile(name, false);
    if (path && pixmap.load(QString::fromStdString(*path))) {
      picture_path_ = *path;
      break;
    }
  }
  picture->setPixmap(pixmap);
}

}  // namespace rz
