// The page of one speed input: the "SpeedControl" form bound to its rules,
// with the "SpeedAlarm" pane in its E_ALARM container.
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "editors/input_page.h"
#include "editors/speed_input_rules.h"
#include "ui/field_binder.h"
#include "ui/form_loader.h"

namespace rz {
namespace {

class SpeedInputPage : public InputPage {
 public:
  SpeedInputPage(CardConfig& config, int input, const SensorLibrary& sensors)
      : rules_(config, input, sensors) {
    form_ = LoadForm("SpeedControl");
    if (!form_) form_ = new QWidget;  // a resource file without the form: an empty page
    form_->setObjectName("SpeedControl");
    // The alarm pane goes into the E_ALARM container, or straight onto the form when that
    // container is absent.
    QWidget* holder = form_->findChild<QWidget*>("E_ALARM");
    if (!holder) holder = form_;
    pane_ = LoadForm("SpeedAlarm", holder);
    if (!pane_) pane_ = new QWidget(holder);
    pane_->setObjectName("SpeedAlarm");
    // A holder without a layout gets a vertical one so the pane can be added to it.
    if (!holder->layout()) new QVBoxLayout(holder);
    holder->layout()->addWidget(pane_);

    // An input change can alter how the alarms are shown (the speed unit), so both forms are
    // applied again before on_change is heard.
    binder_ = new FieldBinder(form_, [this](const FieldChange& change) {
      rules_.Change(change);
      Show();
      if (on_change) on_change();
    });
    // Alarm edits touch only the alarm rules, so only the pane is applied again.
    alarm_binder_ = new FieldBinder(pane_, [this](const FieldChange& change) {
      rules_.Alarm().Change(change);
      alarm_binder_->Apply(rules_.Alarm().Fields());
    });
    if (auto* go = form_->findChild<QPushButton*>("B_ALARM")) {
      // The pane is on the page already; the button takes the user to it.
      QObject::connect(go, &QPushButton::clicked, form_, [this] {
        if (auto* level = pane_->findChild<QLineEdit*>("E_HIGH_E_LEVEL")) level->setFocus();
      });
    }
    Show();
  }

  QWidget* Widget() const override { return form_; }
  void Reload() override {
    rules_.Load();
    Show();
  }
  bool Store() override {
    // Both binders are flushed first so edits still pending in their controls reach the rules
    // before Store validates and writes.
    binder_->Flush();
    alarm_binder_->Flush();
    return rules_.Store();
  }
  void ApplyLevel(int level) override {
    // The page and its alarm pane unlock at different levels, and the B_ALARM button follows the
    // pane's level.
    binder_->SetReadOnly(level < kInputPageLevel);
    alarm_binder_->SetReadOnly(level < kSpeedAlarmLevel);
    if (auto* go = form_->findChild<QPushButton*>("B_ALARM"))
      go->setEnabled(level >= kSpeedAlarmLevel);
  }
  bool Edited() const override { return rules_.Edited(); }
  // The tab caption comes from the rules, built from the input number and the tag.
  std::string Caption() const override { return rules_.TabCaption(); }

 private:
  void Show() {
    binder_->Apply(rules_.Fields());
    alarm_binder_->Apply(rules_.Alarm().Fields());
  }

  SpeedInputRules rules_;
  QPointer<QWidget> form_;
  QPointer<QWidget> pane_;
  FieldBinder* binder_ = nullptr;
  FieldBinder* alarm_binder_ = nullptr;
};

}  // namespace

std::unique_ptr<InputPage> MakeSpeedInputPage(CardConfig& config, int input,
                                              const SensorLibrary& sensors) {
  return std::make_unique<SpeedInputPage>(config, input, sensors);
}

}  // namespace rz
