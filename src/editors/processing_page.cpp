// ProcessingPage: the function page of a processing editor.
#include "editors/processing_page.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>

#include "cardcfg/code_tables.h"
#include "editors/cutoff_dialog.h"
#include "editors/cutoff_proposals.h"
#include "editors/filter_draw.h"
#include "ui/form_loader.h"

namespace rz {
namespace {

// Below privilege level 3 every binder of the page is read-only.
constexpr int kEditLevel = 3;

}  // namespace

ProcessingPage::ProcessingPage(CardConfig& config, int function, bool dual)
    : config_(config), rules_(config, function, dual) {
  form_ = LoadForm(dual ? "ProcessingDualCh" : "Processing");
  if (!form_) form_ = new QWidget;  // no resource file: an empty page, never a crash
  const auto handler = [this](const FieldChange& change) { Changed(change); };
  binder_ = new FieldBinder(form_, handler);
  // Each parameter group box found in the form gets its own binder with the same handler; a group
  // the form lacks gets no binder, and its fields are never shown.
  for (const std::string& group : ParameterGroups()) {
    if (auto* box = form_->findChild<QGroupBox*>(QString::fromStdString(group))) {
      group_binders_[group] = new FieldBinder(box, handler);
    }
  }
  if (QWidget* place = form_->findChild<QWidget*>("FilterDraw")) {
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    draw_ = new FilterDraw(place);
    layout->addWidget(draw_);
  }
  // Shows the rules' initial values, and draws the filter when the form has a FilterDraw place.
  Refresh();
}

ProcessingPage::~ProcessingPage() {
  // The form belongs to the notebook's tab when shown there; alone it is ours.
  if (form_ && !form_->parent()) delete form_.data();
  // A form still shown in a notebook tab outlives the page: it must not call
  // into rules that are gone.
  if (binder_) delete binder_.data();
  for (auto& [group, binder] : group_binders_) {
    if (binder) delete binder.data();
  }
}

void ProcessingPage::Refresh() {
  if (!binder_) return;
  // refreshing_ makes Changed ignore widget signals raised while the fields are applied, which
  // would otherwise feed shown values back into the rules.
  refreshing_ = true;
  binder_->Apply(rules_.Fields());
  const std::string shown = rules_.ShownGroup();
  // Only the group the rules show now is applied; hidden group boxes keep what they last showed.
  if (auto it = group_binders_.find(shown); it != group_binders_.end() && it->second) {
    it->second->Apply(rules_.GroupFields(shown));
  }
  refreshing_ = false;
  if (draw_) {
    // The drawing shows the band as it stands on the page, not as stored.
    if (shown == kGroupFilter && !rules_.Dual()) {
      VibProcessing sketch = config_.vib_proc[rules_.Function()];
      const FieldList fields = rules_.GroupFields(kGroupFilter);
      const auto word = [&](const char* id, double scale) {
        const EditorField* f = FindField(fields, id);
        return f ? static_cast<int32_t>(std::lround(std::atof(f->text.c_str()) * scale)) : 0;
      };
      // Register texts 1 and 2 are scaled by 5 and rounded, so "12.4" gives 62; texts 3 and 4 are
      // taken as they are. A missing field gives 0.
      sketch.filter[0] = word("E_PROC_FILTER_REG1", 5);
      sketch.filter[1] = word("E_PROC_FILTER_REG2", 5);
      sketch.filter[2] = word("E_PROC_FILTER_REG3", 1);
      sketch.filter[3] = word("E_PROC_FILTER_REG4", 1);
      draw_->Show(sketch);
    } else {
      // A dual function, or any group other than the filter, clears the drawing with a default
      // record.
      draw_->Show(VibProcessing{});
    }
  }
}

void ProcessingPage::Changed(const FieldChange& change) {
  if (refreshing_) return;
  // The kind is captured before the change, so on_kind_changed fires only when this change altered
  // it, and only after the page was refreshed.
  const int kind = rules_.Kind();
  rules_.Change(change);
  Refresh();
  if (rules_.Kind() != kind && on_kind_changed) on_kind_changed();
}

void ProcessingPage::Flush() {
  if (binder_) binder_->Flush();
  for (auto& [group, binder] : group_binders_) {
    if (binder) binder->Flush();
  }
}

void ProcessingPage::Reload() {
  rules_.Load();
  Refresh();
}

bool ProcessingPage::Store() {
  Flush();
  // The page is refreshed whether or not the rules stored it, so it shows what the rules hold
  // after the attempt.
  const bool stored = rules_.Store();
  Refresh();
  return stored;
}

bool ProcessingPage::Confirm() {
  // A failed store ends here with false; a dual function gets no cutoff proposal.
  if (!Store()) return false;
  if (rules_.Dual()) return true;
  const auto proposal = ProposeCutoffs(config_, rules_.Function());
  if (!proposal) return true;
  switch (AskCutoffChoice(*proposal, form_)) {
    case CutoffChoice::kNewHigh:
      StoreCutoffs(config_, rules_.Function(), proposal->low_hz, proposal->new_high_hz);
      break;
    case CutoffChoice::kNewLow:
      StoreCutoffs(config_, rules_.Function(), proposal->new_low_hz, proposal->high_hz);
      break;
    // Keeping the cutoffs leaves the page as stored; either new cutoff is written to the record,
    // and then the page reloads to show it.
    case CutoffChoice::kKeep:
      return true;
  }
  Reload();
  return true;
}

void ProcessingPage::ApplyLevel(int level) {
  const bool read_only = level < kEditLevel;
  if (binder_) binder_->SetReadOnly(read_only);
  for (auto& [group, binder] : group_binders_) {
    if (binder) binder->SetReadOnly(read_only);
  }
}

}  // namespace rz
