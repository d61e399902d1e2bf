// The analog output editor with its routing dialog, the logic word editor
// and the status latch window, offscreen on a record of the test's making.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>

#include "cardcfg/code_tables.h"
#include "cardcfg/units.h"
#include "editors/analog_window.h"
#include "editors/logic_word_window.h"
#include "editors/status_latch_window.h"
#include "support/recording_ui.h"
#include "ui/find_control.h"
#include "ui/gui_support.h"
#include "ui/resource_file.h"

namespace rz {
namespace {

// Message texts the windows read, fixed so that labels and errors compare literally; M1230 is what
// an unrouted output shows.
std::map<int, std::string> Texts() {
  std::map<int, std::string> texts;
  for (int n : {155, 468, 1230}) texts[n] = "M" + std::to_string(n);
  texts[1161] = "M1161 %s %s";
  texts[270] = "Out";
  texts[250] = "Sig0";
  texts[260] = "Speed1";
  return texts;
}

// Looks a unit up by its shown name, returning -1 if no unit has it.
int UnitIndex(const std::string& name) {
  for (int unit = 0; unit < kUnitCount; ++unit) {
    if (UnitName(unit) == name) return unit;
  }
  return -1;
}

// Selecting all first makes the typed text replace the field, and Return commits it as a user
// would; a failed ASSERT returns from this helper only.
void Type(QWidget* root, const char* id, const QString& text) {
  auto* edit = FindControl<QLineEdit>(root, id);
  ASSERT_TRUE(edit) << id;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

// setCurrentIndex alone does not emit activated, so the signal is sent by hand to run the window's
// handlers as a user's pick would.
void Choose(QWidget* root, const char* id, int index) {
  auto* combo = FindControl<QComboBox>(root, id);
  ASSERT_TRUE(combo) << id;
  combo->setCurrentIndex(index);
  Q_EMIT combo->activated(index);
}

void Click(QWidget* root, const char* id) {
  auto* button = FindControl<QPushButton>(root, id);
  ASSERT_TRUE(button) << id;
  button->click();
}

// A missing label yields a text no test expects, so the comparison fails instead of dereferencing
// null.
QString Label(QWidget* root, const char* id) {
  auto* label = FindControl<QLabel>(root, id);
  return label ? label->text() : QStringLiteral("<missing>");
}

int Prompts(const test::RecordingUi& ui) {
  int prompts = 0;
  for (const auto& window : ui.Windows())
    prompts += window.type == test::RecordedWindow::Type::kPrompt ? 1 : 0;
  return prompts;
}

// Velocity output 1 of function 1 in mm/s with full scale 20; speed input 1
// in Hz, routed to analog output 5 from 0 to 100.00 Hz.
struct AnalogFixture {
  // Rows with output -1 are unrouted; row 10 carries output index 4 with the range 0 to 6000.
  AnalogFixture() : rz300(ResourceFile::Open("Rz300.znc")) {
    for (SignalRange& row : config.signal_range) row = {-1, 0, 0};
    ProcOutput& out = config.vib_proc[0].out[0];
    out.used = 1;
    out.unit = UnitIndex("mm/s");
    out.fsd = 20;
    config.speed_text[0].speed_unit = kSpeedUnitHz;
    config.signal_range[10] = {4, 0, 6000};
  }
  // Level 3 enables the setup list, which level 2 disables; on_stored counts stores so tests can
  // check that exactly one happened.
  AnalogWindow* Open() {
    window = AnalogWindow::Open(config, nullptr);
    if (window) {
      window->ApplyLevel(3);
      window->on_stored = [this] { ++stored; };
    }
    return window;
  }
  // The destructor body runs before the members are destroyed, so the window goes while the table
  // and ui still exist; QPointer makes the delete a no-op once the window has deleted itself.
  ~AnalogFixture() { delete window.data(); }
  test::RunTree tree;
  std::unique_ptr<ResourceFile> rz300;
  test::FixtureTable table{kZducMessages, Texts()};
  test::RecordingUi ui;
  CardConfig config{};
  QPointer<AnalogWindow> window;
  int stored = 0;
};

TEST(AnalogWindow, RoutesASignalThroughTheDialogAndStoresOnOk) {
  AnalogFixture f;
  AnalogWindow* window = f.Open();
  ASSERT_TRUE(window);
  auto* setup = FindControl<QComboBox>(window, "E_SETUP");
  window->ApplyLevel(2);
  EXPECT_FALSE(setup->isEnabled());
  window->ApplyLevel(3);
  EXPECT_TRUE(setup->isEnabled());
  EXPECT_EQ(Label(window, "E_GROUP5_P_OUTPUT"), "Speed1");
  EXPECT_EQ(Label(window, "E_GROUP5_P_MAX_VAL"), "100.00");
  EXPECT_EQ(Label(window, "E_GROUP5_P_MAX_UNIT"), "Hz");
  EXPECT_EQ(Label(window, "E_GROUP1_P_OUTPUT"), "M1230");
  EXPECT_EQ(Label(window, "E_GROUP1_P_MIN_VAL"), "--------");

  Choose(window, "E_SETUP", 0);
  QDialog* dialog = window->Dialog();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  auto* channels = FindControl<QComboBox>(dialog, "E_JUC_CHANNELS");
  // The list holds eight outputs plus entry 8 for not routed; output 5 is disabled because signal
  // 10 already uses it.
  ASSERT_EQ(channels->count(), 9);
  EXPECT_EQ(channels->currentIndex(), 8);  // not routed yet
  auto* model = qobject_cast<QStandardItemModel*>(channels->model());
  EXPECT_FALSE(model->item(4)->isEnabled());  // output 5 carries the speed
  EXPECT_TRUE(model->item(0)->isEnabled());
  EXPECT_EQ(FindControl<QLineEdit>(dialog, "E_MIN")->text(), "0.00");

  Choose(dialog, "E_JUC_CHANNELS", 0);
  Type(dialog, "E_MIN", "4.0");
  // A minimum above the maximum is refused with M468, and the dialog stays open.
  Type(dialog, "E_MAX", "2.0");
  Click(dialog, "B_OK");
  EXPECT_EQ(f.ui.Errors(), (std::vector<std::string>{"M468"}));
  EXPECT_TRUE(dialog->isVisible());

  Type(dialog, "E_MAX", "20.00");
  Click(dialog, "B_OK");
  // The dialog is deleted later, so pending deferred deletes are run before checking that it is
  // gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window->Dialog());
  EXPECT_EQ(Label(window, "E_GROUP1_P_OUTPUT"), "Sig0");
  EXPECT_EQ(Label(window, "E_GROUP1_P_MIN_UNIT"), "mm/s");
  EXPECT_EQ(f.config.signal_range[0].output, -1);  // the working copy only

  Click(window, "B_OK");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(f.window);
  EXPECT_EQ(f.config.signal_range[0].output, 0);
  EXPECT_EQ(f.config.signal_range[0].low, 3276);   // 4.0 x 16383 / 20, truncated
  // A maximum equal to the full scale of 20 maps to 16383.
  EXPECT_EQ(f.config.signal_range[0].high, 16383);
  EXPECT_EQ(f.stored, 1);
  EXPECT_EQ(Prompts(f.ui), 0);
}

// Entry 8 frees output 5; closing the window then asks 155 and keeps or
// drops the freed output by the answer. Cancel drops it without asking.
TEST(AnalogWindow, ClosingWithChangesAsksWhetherToKeepThem) {
  const struct {
    const char* how;
    Button answer;
    int output_after;
    int prompts;
  } cases[] = {
      {"close, yes", Button::kYes, -1, 1},
      {"close, no", Button::kNo, 4, 1},
      {"cancel", Button::kYes, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    AnalogFixture f;
    AnalogWindow* window = f.Open();
    ASSERT_TRUE(window);
    // Entry 10 of the setup list opens the dialog for the routed speed signal, showing its stored
    // maximum.
    Choose(window, "E_SETUP", 10);
    ASSERT_TRUE(window->Dialog());
    EXPECT_EQ(FindControl<QLineEdit>(window->Dialog(), "E_MAX")->text(), "100.00");
    // Entry 8 means not routed, which frees output 5.
    Choose(window->Dialog(), "E_JUC_CHANNELS", 8);
    Click(window->Dialog(), "B_OK");
    EXPECT_EQ(Label(window, "E_GROUP5_P_MAX_VAL"), "--------");
    EXPECT_EQ(Label(window, "E_GROUP5_P_MAX_UNIT"), "--------");
    // The answer is queued before closing; the cancel case never uses it.
    f.ui.QueueAnswer(c.answer);
    if (std::string(c.how) == "cancel") {
      Click(window, "B_CANCEL");
    } else {
      window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f.window);
    // Yes keeps the freed output (-1), no leaves the signal on 4, and cancel leaves it on 4 as
    // well without asking.
    EXPECT_EQ(f.config.signal_range[10].output, c.output_after);
    // Unrouting changes only the output; the range stays at 6000 in every case.
    EXPECT_EQ(f.config.signal_range[10].high, 6000);
    EXPECT_EQ(Prompts(f.ui), c.prompts);
  }
}

TEST(AnalogWindow, CancellingTheDialogChangesNothing) {
  AnalogFixture f;
  AnalogWindow* window = f.Open();
  ASSERT_TRUE(window);
  Choose(window, "E_SETUP", 0);
  Choose(window->Dialog(), "E_JUC_CHANNELS", 1);
  Type(window->Dialog(), "E_MAX", "10.0");
  Click(window->Dialog(), "B_CANCEL");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window->Dialog());
  // Group 2, output index 1, still shows dashes because nothing was kept.
  EXPECT_EQ(Label(window, "E_GROUP2_P_MIN_VAL"), "--------");
  window->close();
  // No change reached the window, so closing it asks nothing.
  EXPECT_EQ(Prompts(f.ui), 0);
}

struct LogicFixture {
  LogicFixture() : rz300(ResourceFile::Open("Rz300.znc")) {}
  test::RunTree tree;
  std::unique_ptr<ResourceFile> rz300;
  test::RecordingUi ui;
};

TEST(LogicWordWindow, ShowsTheWordAndStoresTheTickedRelaysOnOk) {
  LogicFixture f;
  // Bits 0, 1 and 15 are set, so boxes 1 and 2 are ticked and function 2 is chosen.
  int32_t word = 0x8003;
  QPointer<LogicWordWindow> window = LogicWordWindow::Open(word, 2, nullptr);
  ASSERT_TRUE(window);
  int stored = 0;
  window->on_stored = [&stored] { ++stored; };
  auto* first = FindControl<QCheckBox>(window, "E_BASIC_1");
  window->ApplyLevel(1);
  // Level 1 disables the boxes and OK; level 2 enables both.
  EXPECT_FALSE(first->isEnabled());
  EXPECT_FALSE(FindControl<QPushButton>(window, "B_OK")->isEnabled());
  window->ApplyLevel(2);
  EXPECT_TRUE(first->isEnabled());
  EXPECT_TRUE(first->isChecked());
  EXPECT_TRUE(FindControl<QCheckBox>(window, "E_BASIC_2")->isChecked());
  EXPECT_FALSE(FindControl<QCheckBox>(window, "E_BASIC_3")->isChecked());
  EXPECT_TRUE(FindControl<QRadioButton>(window, "E_FUNCTION_2")->isChecked());

  first->click();
  FindControl<QCheckBox>(window, "E_BASIC_8")->click();
  FindControl<QRadioButton>(window, "E_FUNCTION_1")->click();
  EXPECT_EQ(word, 0x8003);  // nothing before OK
  Click(window, "B_OK");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
  // Unticking box 1 clears bit 0, ticking box 8 sets bit 7, and function 1 clears bit 15, so
  // 0x8003 becomes 0x0082.
  EXPECT_EQ(word, 0x0082);
  EXPECT_EQ(stored, 1);
}

// Reads the colour a latch label records in its rzColour property, or -1 if the label is missing.
int ColourOf(QWidget* window, const std::string& id) {
  auto* label = window->findChild<QLabel*>(QString::fromStdString(id));
  return label ? label->property("rzColour").toInt() : -1;
}

TEST(StatusLatchWindow, EveryIndicatorShowsItsBitInItsColour) {
  LogicFixture f;
  const struct {
    const char* what;
    LatchWords words;
    std::vector<std::pair<std::string, int>> colours;  // all others white
    std::vector<QString> counts;
    int alert_colour;
  } cases[] = {
      {"all zeros", {}, {}, {"0", "0", "0", "0", "0"}, kColourWhite},
      {"some bits",
       {1 << 3, 0, (1 << 15) | (1 << 1), 0, 0, 0, 1 << 14, 0, 1 << 15},
       {{"S1_B1", kColourMagenta}, {"C2_B1", kColourMagenta}, {"C2_B9", kColourYellow},
        {"C34_B2", kColourLightRed}, {"E_CONTROLS_B3", kColourLightBlue}},
       {"2", "0", "1", "1", "1"},
       kColourYellow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QPointer<StatusLatchWindow> window = StatusLatchWindow::Open(c.words, nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(FindControl<QTabWidget>(window, "E_NOTE")->count(), 3);
    // Every indicator is checked, so a colour on an unlisted indicator also fails.
    for (const LatchIndicator& indicator : LatchIndicators()) {
      int expected = kColourWhite;
      for (const auto& [id, colour] : c.colours) {
        if (id == indicator.Id()) expected = colour;
      }
      EXPECT_EQ(ColourOf(window, indicator.Id()), expected) << indicator.Id();
    }
    auto* counts = FindControl<QListWidget>(window, "E_COUNTS");
    ASSERT_EQ(counts->count(), kLatchCounters);
    for (int i = 0; i < kLatchCounters; ++i) EXPECT_EQ(counts->item(i)->text(), c.counts[i]);
    // The third counter carries an alert colour in UserRole: white when all words are zero and
    // yellow in the second case.
    EXPECT_EQ(counts->item(2)->data(Qt::UserRole).toInt(), c.alert_colour);
    window->ApplyLevel(1);
    // At level 1 the counter list allows no selection.
    EXPECT_EQ(counts->selectionMode(), QAbstractItemView::NoSelection);
    // Each window has no parent, so it is deleted explicitly before the next case.
    delete window.data();
  }
}

}  // namespace
}  // namespace rz
