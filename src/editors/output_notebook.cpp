// The notebook of one processing output.
#include "editors/output_notebook.h"

#include <memory>

#include "base/message_table.h"
#include "base/messages.h"
#include "editors/adaptive_page.h"
#include "editors/alarm_page.h"
#include "editors/general_page.h"

namespace rz {
namespace {

// Message numbers of the three tab captions; the English fallbacks apply when the table has no
// text for them.
constexpr int kMsgGeneral = 641, kMsgAlarms = 1162, kMsgAdaptive = 596;

QString Caption(int number, const char* fallback) {
  return QString::fromStdString(MessageOr(kZducMessages, number, fallback));
}

}  // namespace

OutputNotebook::OutputNotebook(CardConfig& config, int function, int output, bool dual,
                               std::function<std::optional<int>()> dmf_unit_class)
    : notebook_(new EditorNotebook) {
  notebook_->setObjectName(QStringLiteral("OutputNotebook"));
  // Pages are added in PageIndex order: outputs page 0, alarms 1, adaptive 2. The unit class
  // callback goes only to the outputs page.
  notebook_->AddPage(
      std::make_unique<GeneralPage>(config, function, output, dual, std::move(dmf_unit_class)),
      Caption(kMsgGeneral, "Output Settings"));
  notebook_->AddPage(std::make_unique<AlarmPage>(config, function, output, dual),
                     Caption(kMsgAlarms, "Alarms"));
  notebook_->AddPage(std::make_unique<AdaptivePage>(config, function, output, dual),
                     Caption(kMsgAdaptive, "Speed-Dependent Factor"));
}

OutputNotebook::~OutputNotebook() {
  // In a notebook the widget belongs to that notebook; alone it is ours.
  if (notebook_ && !notebook_->parent()) delete notebook_;
}

void OutputNotebook::Reload() { notebook_->ReloadCurrent(); }

// Only the page shown now is stored, and its result is returned unchanged.
bool OutputNotebook::Store() { return notebook_->StoreCurrent(); }

void OutputNotebook::ApplyLevel(int level) { notebook_->ApplyLevel(level); }

}  // namespace rz
