// The page of one vibration input: the "Input" form bound to its rules.
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "editors/input_page.h"
#include "editors/vib_input_rules.h"
#include "ui/field_binder.h"
#include "ui/form_loader.h"

namespace rz {
namespace {

class VibInputPage : public InputPage {
 public:
  VibInputPage(CardConfig& config, int input, const SensorLibrary& sensors)
      : rules_(config, input, sensors) {
    form_ = LoadForm("Input");
    if (!form_) form_ = new QWidget;  // a resource file without the form: an empty page
    form_->setObjectName("Input");
    binder_ = new FieldBinder(form_, [this](const FieldChange& change) {
      rules_.Change(change);
      Show();
      if (on_change) on_change();
    });
    Show();
  }

  QWidget* Widget() const override { return form_; }
  void Reload() override {
    rules_.Load();
    Show();
  }
  bool Store() override {
    binder_->Flush();
    return rules_.Store();
  }
  void ApplyLevel(int level) override { binder_->SetReadOnly(level < kInputPageLevel); }
  bool Edited() const override { return rules_.Edited(); }
  std::string Caption() const override { return rules_.TabCaption(); }

 private:
  void Show() {
    const FieldList fields = rules_.Fields();
    binder_->Apply(fields);
    // What the binder leaves to the page: a label that follows its field's
    // enabling, and the hint of a choice shown as radio buttons.
    if (const EditorField* user = FindField(fields, vib_ids::kUserUnitLabel)) {
      if (auto* label = form_->findChild<QLabel*>(vib_ids::kUserUnitLabel))
        label->setEnabled(user->enabled);
    }
    if (const EditorField* mode = FindField(fields, vib_ids::kTransmission)) {
      if (auto* box = form_->findChild<QWidget*>(vib_ids::kTransmission))
        box->setToolTip(QString::fromStdString(mode->hint));
    }
  }

  VibInputRules rules_;
  QPointer<QWidget> form_;
  FieldBinder* binder_ = nullptr;
};

}  // namespace

std::unique_ptr<InputPage> MakeVibInputPage(CardConfig& config, int input,
                                            const SensorLibrary& sensors) {
  return std::make_unique<VibInputPage>(config, input, sensors);
}

}  // namespace rz
