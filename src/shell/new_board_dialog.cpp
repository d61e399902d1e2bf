// The new-board dialog and the copy of a card onto a rack.
#include "shell/new_board_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "base/messages.h"
#include "base/search_path.h"
#include "cardcfg/cfg_file.h"
#include "database/database_operations.h"
#include "database/rack_file.h"
#include "shell/byte_limit_validator.h"
#include "ui/assertion.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"

namespace rz {
namespace {

// Shown by OK when SLOT_NUM holds no number from 0 to kSlotCount - 1; the dialog then stays open.
inline constexpr int kMsgChooseSlot = 1128;
inline constexpr const char* kDefaultConfig = "default.cfg";

// The board kinds of the BOARD_TYPE entries, in their order.
int32_t BoardKindOf(int index) { return index == 1 ? kBoardChannels16 : kBoardZdu4; }

// The configuration of a new card that imports no file.
bool LoadDefaultConfig(CardConfig& config) {
  // FindFile looks along the search path; if no default.cfg is found or it does not load, the
  // result is false, OK writes nothing and the dialog stays open.
  const auto path = FindFile(kDefaultConfig);
  return path && LoadConfig(*path, config);
}

}  // namespace

// Returns the slot only after OK wrote the board. A form or control that cannot be found returns
// nullopt, the same as cancel.
std::optional<int> RunNewBoardDialog(QWidget* parent, const std::string& rack_path,
                                     const std::optional<CopiedCard>& copy, int privilege_level) {
  // The unique_ptr owns the loaded dialog, so every return deletes it along with the validator and
  // the connections whose context it is.
  std::unique_ptr<QDialog> dialog(qobject_cast<QDialog*>(LoadForm("NewBoard", parent)));
  if (!dialog) {
    AssertionFailure(__FILE__, __LINE__);
    return std::nullopt;
  }
  auto* type = FindControl<QComboBox>(dialog.get(), "BOARD_TYPE");
  auto* desc = FindControl<QLineEdit>(dialog.get(), "DESC");
  auto* slot_field = FindControl<QLineEdit>(dialog.get(), "SLOT_NUM");
  auto* import = FindControl<QPushButton>(dialog.get(), "B_IMPORT");
  auto* file_name = FindControl<QLabel>(dialog.get(), "P_FILENAME");
  auto* ok = FindControl<QPushButton>(dialog.get(), "B_OK");
  auto* cancel = FindControl<QPushButton>(dialog.get(), "B_CANCEL");
  if (!type || !desc || !slot_field || !import || !file_name || !ok || !cancel) return std::nullopt;

  LimitStoredBytes(desc, 63);
  // The validator restricts typing to 0..kSlotCount - 1. OK checks the range again because an
  // empty or partial text can still be submitted.
  slot_field->setValidator(new QIntValidator(0, kSlotCount - 1, slot_field));
  {
    // Proposes the first free slot. If the rack cannot be read or has no free slot, SLOT_NUM stays
    // empty and OK shows kMsgChooseSlot until a slot is typed.
    auto record = std::make_unique<RackRecord>();
    if (ReadRackRecord(rack_path, *record)) {
      if (auto free = FirstFreeSlot(*record)) slot_field->setText(QString::number(*free));
    }
  }
  import->setVisible(!copy);
  file_name->setVisible(!copy);

  std::unique_ptr<CardConfig> imported;
  // By-reference capture is valid because the handler runs only inside exec. A cancelled choice or
  // an unreadable file keeps any earlier import; a file that loads also proposes its own
  // slot_number.
  QObject::connect(import, &QPushButton::clicked, dialog.get(), [&] {
    FileChoice choice;
    choice.mode = FileChoice::Mode::kOpen;
    choice.patterns = {"*.cfg"};
    const auto path = Ui().ChooseFile(choice);
    if (!path) return;
    auto config = std::make_unique<CardConfig>();
    if (!LoadConfig(*path, *config)) return;
    file_name->setText(QFileInfo(QString::fromStdString(*path)).fileName());
    slot_field->setText(QString::number(config->slot_number));
    imported = std::move(config);
  });

  std::optional<int> written;
  // The configuration is chosen in this order: the copied card, then an import, then default.cfg.
  // A failed write returns without accepting, so the user can pick another slot.
  QObject::connect(ok, &QPushButton::clicked, dialog.get(), [&] {
    bool is_number = false;
    const int slot = slot_field->text().toInt(&is_number);
    if (!is_number || slot < 0 || slot >= kSlotCount) {
      ShowMessage(kCpucMessages, kMsgChooseSlot);
      return;
    }
    NewBoard board;
    board.slot = slot;
    // Index 1 gives kBoardChannels16. Any other index gives kBoardZdu4, including -1 for an empty
    // combo box.
    board.board_kind = BoardKindOf(type->currentIndex());
    board.description = desc->text().toStdString();
    bool done = false;
    if (copy) {
      done = CopyCard(copy->rack_path, copy->slot, rack_path, board, privilege_level);
    } else if (imported) {
      done = AddBoard(rack_path, board, *imported);
    } else {
      auto config = std::make_unique<CardConfig>();
      done = LoadDefaultConfig(*config) && AddBoard(rack_path, board, *config);
    }
    if (!done) return;
    written = slot;
    dialog->accept();
  });
  QObject::connect(cancel, &QPushButton::clicked, dialog.get(), &QDialog::reject);
  dialog->exec();
  // written is set only just before accept, so cancel or closing the window returns nullopt.
  return written;
}

}  // namespace rz
