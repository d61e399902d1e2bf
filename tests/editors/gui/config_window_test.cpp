// The input channel editor window offscreen: pages bound to their forms,
// the page kept on a refused value, OK, the keep-changes question, and the
// read-only level with the speed alarm pane still editable.
#include "editors/config_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <map>
#include <string>

#include "base/privilege_level.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/sensitivity.h"
#include "editors/editor_notebook.h"
#include "support/recording_ui.h"
#include "ui/gui_support.h"
#include "ui/resource_file.h"

namespace rz {
namespace {

// Message texts that the window reads through the fixture table. The tests compare recorded
// questions and errors against these exact strings. For example, 155 is the "Keep?" question
// checked on close, and the %d of 450 becomes the speed number in "Speed 1: high below low".
const std::map<int, std::string> kTexts = {
    {14, "Input"}, {155, "Keep?"}, {450, "Speed %d: high below low"}, {1120, "Bad %s in %s"}};

// Each test starts from a zeroed record with every vibration and speed input filled in. A byte
// copy of it is kept in original, and the privilege level is set to kSuper; the destructor puts
// the level back to kReadOnly.
class ConfigWindowTest : public ::testing::Test {
 protected:
  // rz300_ is opened in the initializer list so that Open can assert it was found. zduc_ installs
  // kTexts as the message table the window looks up.
  ConfigWindowTest() : rz300_(ResourceFile::Open("Rz300.znc")), zduc_(kZducMessages, kTexts) {
    // Zeroing the whole record first means padding bytes are zero too, so the byte compare in
    // Unchanged sees only real edits.
    std::memset(&config, 0, sizeof config);
    for (VibInput& in : config.vib_input) {
      in.connected = 1;
      in.transmission = kVoltageTransmission;
      // Sensitivity 100 is encoded for voltage transmission once per input, so the first page
      // shows "100" in E_SIGNAL_SENSITIVITY.
      const EncodedSensitivity e = EncodeSensitivity(100, kVoltageTransmission);
      in.sens_mantissa = e.mantissa;
      in.sens_exponent = e.exponent;
      // 50 is the value a declined close must bring back, as the keep-changes test checks.
      in.signal_dynamic = 50;
    }
    for (SpeedInput& in : config.speed_input) {
      in.source = 1;
      in.wheel_number = in.ratio_numerator = in.ratio_denominator = 1;
    }
    // The first speed input shows Hz, so alarm levels typed on its page are converted before they
    // are stored.
    config.speed_text[0].speed_unit = kSpeedUnitHz;
    // This tag of the second vibration input shows in its tab caption as "Input &2 (FAN)".
    std::strcpy(config.vib_text[1].tag, "FAN");
    // The snapshot is taken after all setup, so Unchanged compares against the record exactly as
    // the window first receives it.
    std::memcpy(&original, &config, sizeof config);
    SetPrivilegeLevel(kSuper);
  }
  // window is null once OK or close has destroyed it. Otherwise its deletion is posted here and
  // flushed at once, so it never outlives config.
  ~ConfigWindowTest() override {
    if (window) window->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetPrivilegeLevel(kReadOnly);
  }

  // Opens on the shared config with first_page in front, then saves page images when
  // RZ_SCREENSHOTS is set.
  void Open(ConfigMode mode, int first_page = 0) {
    window = ConfigWindow::Open(config, mode, first_page, nullptr);
    ASSERT_TRUE(window);
    ASSERT_TRUE(rz300_) << "Rz300.znc was not staged";
    SaveEachPage();
  }
  QWidget* Page(int index) { return window->Notebook()->Page(index)->Widget(); }
  template <typename T>
  T* Control(int page, const char* id) {
    // findChild searches all descendants by object name. A missing control fails the test, but the
    // null pointer is still returned to the caller.
    T* control = Page(page)->findChild<T*>(id);
    EXPECT_TRUE(control) << id;
    return control;
  }
  // Types `text` into a line edit and leaves it, as the user does.
  void Type(int page, const char* id, const QString& text) {
    auto* edit = Control<QLineEdit>(page, id);
    edit->setText(text);
    // setText alone does not emit editingFinished, so it is emitted by hand to make the page read
    // the field.
    Q_EMIT edit->editingFinished();
  }
  void Click(const char* id) {
    QTest::mouseClick(window->findChild<QPushButton*>(id), Qt::LeftButton);
    // Flushing deferred deletes lets a window that closed itself on OK be destroyed now, so the
    // QPointer reads null straight after the click.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bool Unchanged() const { return std::memcmp(&config, &original, sizeof config) == 0; }
  // With RZ_SCREENSHOTS=DIR every page is saved, not only the first one shown.
  void SaveEachPage() {
    const QString folder = qEnvironmentVariable("RZ_SCREENSHOTS");
    if (folder.isEmpty()) return;
    EditorNotebook* notebook = window->Notebook();
    for (int i = 0; i < notebook->PageCount(); ++i) {
      // Every file takes its name from the first page's object name, with pages numbered from 1.
      // For example, index 2 is saved as ..._page3.png.
      const QString name = QString("%1/ConfigWindow_%2_page%3.png")
                               .arg(folder, notebook->Page(0)->Widget()->objectName())
                               .arg(i + 1);
      notebook->Page(i)->Widget()->grab().save(name);
    }
  }

  test::RunTree tree_;
  std::unique_ptr<ResourceFile> rz300_;
  test::FixtureTable zduc_;
  test::RecordingUi ui;
  CardConfig config;
  CardConfig original;
  // The QPointer clears itself when the window is deleted, which is how the tests see that OK or
  // close destroyed it.
  QPointer<ConfigWindow> window;
};

TEST_F(ConfigWindowTest, VibrationPagesStoreWhenLeftAndKeepARefusedPage) {
  Open(ConfigMode::kVibration);
  EditorNotebook* notebook = window->Notebook();
  // Vibration mode gives four pages, one for each input, captioned from the input number and its
  // tag.
  ASSERT_EQ(notebook->count(), 4);
  EXPECT_EQ(notebook->tabText(0), "Input &1");
  EXPECT_EQ(notebook->tabText(1), "Input &2 (FAN)");
  EXPECT_EQ(Control<QLineEdit>(0, "E_SIGNAL_SENSITIVITY")->text(), "100");

  Type(0, "E_SIGNAL_DYNAMIC", "120");
  Type(0, "E_SENSOR_LABEL", "PUMP");
  // The caption follows the tag as soon as the field is left, before the page is stored.
  EXPECT_EQ(notebook->tabText(0), "Input &1 (PUMP)") << "the caption follows the tag";
  notebook->setCurrentIndex(1);
  EXPECT_EQ(config.vib_input[0].signal_dynamic, 120) << "the page left is stored";

  // A sensitivity the card cannot hold keeps its page in front.
  Control<QLineEdit>(1, "E_SIGNAL_SENSITIVITY")->setText("1e9");  // typed, not yet left
  // Leaving page 1 validates the typed text even though editingFinished was never sent. The
  // refusal keeps index 1 in front and records exactly one error.
  notebook->setCurrentIndex(2);
  EXPECT_EQ(notebook->currentIndex(), 1);
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"Signal Sensitivity over/underflow"});

  Type(1, "E_SIGNAL_SENSITIVITY", "50");
  // OK stores the current page and closes. Sensitivity 50 is held with mantissa 5000.
  Click("B_OK");
  EXPECT_FALSE(window) << "OK closes the editor";
  EXPECT_EQ(config.vib_input[1].sens_mantissa, 5000);
  EXPECT_STREQ(config.vib_text[0].tag, "PUMP");

  // Reopening on the same record with page 1 in front shows 50 and 120, which proves both values
  // reached config and not only the old window.
  Open(ConfigMode::kVibration, 1);
  EXPECT_EQ(window->Notebook()->currentIndex(), 1);
  EXPECT_EQ(Control<QLineEdit>(1, "E_SIGNAL_SENSITIVITY")->text(), "50");
  EXPECT_EQ(Control<QLineEdit>(0, "E_SIGNAL_DYNAMIC")->text(), "120");
}

TEST_F(ConfigWindowTest, SpeedAlarmEnteredInHzIsStoredInRpm) {
  Open(ConfigMode::kSpeed);
  ASSERT_EQ(window->Notebook()->count(), 2);
  EXPECT_EQ(Control<QLineEdit>(0, "E_TACHO_RATIO")->text(), "1");
  // High 50 with low 60 puts high below low, so OK is refused with message 450 and the window
  // stays open.
  Type(0, "E_HIGH_E_LEVEL", "50.00");
  Control<QCheckBox>(0, "E_HIGH_B_ENABLE")->click();
  Type(0, "E_LOW_E_LEVEL", "60");
  Control<QCheckBox>(0, "E_LOW_B_ENABLE")->click();
  Click("B_OK");
  ASSERT_TRUE(window) << "high below low keeps the editor open";
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"Speed 1: high below low"});

  // Low 10 is below high 50, so OK now stores and closes.
  Type(0, "E_LOW_E_LEVEL", "10");
  Click("B_OK");
  EXPECT_FALSE(window);
  // The levels typed in Hz are stored as RPM: 50 x 60 = 3000 and 10 x 60 = 600.
  EXPECT_EQ(config.speed_alarms[0].alarm[0].level, 3000);
  EXPECT_EQ(config.speed_alarms[0].alarm[1].level, 600);
  EXPECT_EQ(config.speed_alarms[0].alarm[0].enable, 1);
}

TEST_F(ConfigWindowTest, ClosingWithChangesAsksWhetherToKeepThem) {
  struct Case {
    Button answer;
    bool open_after;
    bool kept;
  };
  // No closes and restores the record, Cancel leaves the window open with the change in place, and
  // Yes closes and keeps 77.
  for (const Case& c : {Case{Button::kNo, false, false}, Case{Button::kCancel, true, false},
                        Case{Button::kYes, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    ui.Clear();
    // The record is restored before each case, because a Yes case leaves its change in config.
    std::memcpy(&config, &original, sizeof config);
    Open(ConfigMode::kVibration);
    Type(0, "E_SIGNAL_DYNAMIC", "77");
    window->Notebook()->setCurrentIndex(1);  // page 1 stores into the record
    // The record already holds 77 before close, so a No answer has to undo a stored change rather
    // than just drop the form.
    ASSERT_EQ(config.vib_input[0].signal_dynamic, 77);
    // The queued answer is taken by the keep-changes question raised while the window closes.
    ui.QueueAnswer(c.answer);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ui.Windows().size(), 1u);
    EXPECT_EQ(ui.Windows()[0].text, "Keep?");
    EXPECT_EQ(bool(window), c.open_after);
    if (!c.open_after) EXPECT_EQ(config.vib_input[0].signal_dynamic, c.kept ? 77 : 50);
    // No restores every byte of the record, not only the edited field.
    if (!c.kept && !c.open_after) EXPECT_TRUE(Unchanged()) << "No puts the record back whole";
    // After Cancel the window is still open, so it is closed with No so that the next case opens a
    // fresh one.
    if (window) {
      ui.QueueAnswer(Button::kNo);
      window->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // Without changes the editor closes without a question.
  ui.Clear();
  std::memcpy(&config, &original, sizeof config);
  // The speed window is opened and closed with no edit, so no question is recorded.
  Open(ConfigMode::kSpeed);
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
  EXPECT_TRUE(ui.Windows().empty());
}

TEST_F(ConfigWindowTest, BelowSuperOnlyTheSpeedAlarmsCanBeEdited) {
  // kMaster is below kSuper, so the sensor label and tacho fields are locked while the speed alarm
  // fields stay editable.
  SetPrivilegeLevel(kMaster);
  Open(ConfigMode::kSpeed);
  EXPECT_FALSE(Control<QLineEdit>(0, "E_SENSOR_LABEL")->isEnabled());
  EXPECT_FALSE(Control<QWidget>(0, "E_TACHO_OUT")->isEnabled());
  EXPECT_TRUE(Control<QLineEdit>(0, "E_HIGH_E_LEVEL")->isEnabled());
  EXPECT_TRUE(Control<QCheckBox>(0, "E_LOW_B_LATCH")->isEnabled());

  // ApplyLevel changes the lock state of the open window without reopening it: kUser locks the
  // alarm fields too, and kSuper unlocks the rest.
  window->ApplyLevel(kUser);
  EXPECT_FALSE(Control<QLineEdit>(0, "E_HIGH_E_LEVEL")->isEnabled());
  window->ApplyLevel(kSuper);
  EXPECT_TRUE(Control<QLineEdit>(0, "E_SENSOR_LABEL")->isEnabled());

  // The level is set to kMaster again before OK, so the vibration window opened next starts at
  // that level.
  SetPrivilegeLevel(kMaster);
  Click("B_OK");
  Open(ConfigMode::kVibration);
  // At kMaster the vibration page's signal and sensor fields are locked.
  EXPECT_FALSE(Control<QLineEdit>(0, "E_SIGNAL_DYNAMIC")->isEnabled());
  EXPECT_FALSE(Control<QWidget>(0, "E_SENSOR_FAMILY")->isEnabled());
}

}  // namespace
}  // namespace rz
