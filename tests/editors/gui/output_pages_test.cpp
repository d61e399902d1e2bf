// The notebook of one processing output on a record, offscreen: each page
// takes typed values into the record, keeps its tab when a check fails,
// shows what it stored when reloaded, and locks below its privilege level.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <memory>
#include <string>
#include <vector>

#include "editors/adaptive_page.h"
#include "editors/output_notebook.h"
#include "support/recording_ui.h"
#include "ui/find_control.h"
#include "ui/gui_support.h"
#include "ui/resource_file.h"

namespace rz {
namespace {

// Codes written into vib_proc[].kind. The fixture uses kCodeBABB, and kCodeQST switches the
// general page to the temperature unit list.
constexpr int kCodeBABB = 1, kCodeQST = 10;

// Each message id the pages look up gets the text "M" plus its number, so a test can tell which
// message was shown.
std::map<int, std::string> Texts() {
  std::map<int, std::string> texts;
  for (int n : {112, 215, 116, 217, 218, 248, 249, 371, 372, 373, 374, 449, 552, 553, 554, 555,
                556, 557, 595, 596, 612, 613, 615, 616, 641, 1160, 1162})
    texts[n] = "M" + std::to_string(n);
  // Its two %s take the refused text and the allowed range, e.g. "M1161 abc 1..32767".
  texts[1161] = "M1161 %s %s";
  // Used as the start of the chart's speed axis title, as in "Speed (RPM)".
  texts[288] = "Speed";
  return texts;
}

// Single function 1 of kind BABB with its first output used in mm/s, peak,
// full scale 100; speed input 1 shows RPM. The output's unit differs from
// the input's class and no filter is set, so its range is the full scale.
struct PagesFixture {
  // config is value-initialised, so only the fields set here are nonzero.
  PagesFixture() : rz300(ResourceFile::Open("Rz300.znc")) {
    config.vib_input[0].connected = 1;
    config.vib_input[0].unit = 13;
    config.vib_proc[0].kind = kCodeBABB;
    ProcOutput& out = config.vib_proc[0].out[0];
    out.used = 1;
    out.unit = 2;
    out.detection = 1;
    out.fsd = 100;
    config.speed_text[0].speed_unit = 1;
  }
  std::unique_ptr<OutputNotebook> Open(int level) {
    auto notebook = std::make_unique<OutputNotebook>(config, 0, 0, false,
                                                     [] { return std::optional<int>(); });
    // The level is applied before the widget is shown, so the first page appears already locked or
    // unlocked.
    notebook->ApplyLevel(level);
    notebook->Widget()->show();
    return notebook;
  }
  test::RunTree tree;
  std::unique_ptr<ResourceFile> rz300;
  test::FixtureTable table{kZducMessages, Texts()};
  test::RecordingUi ui;
  CardConfig config{};
};

// Types with real keystrokes. The text is selected first so typing replaces it, focus is set so
// the keys reach the field, and Return ends the edit as a user would.
void Type(QWidget* page, const char* id, const QString& text) {
  auto* edit = FindControl<QLineEdit>(page, id);
  ASSERT_TRUE(edit) << id;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

void Choose(QWidget* page, const char* id, int index) {
  auto* combo = FindControl<QComboBox>(page, id);
  ASSERT_TRUE(combo) << id;
  combo->setCurrentIndex(index);
  // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's choice
  // would.
  Q_EMIT combo->activated(index);
}

// The result is dereferenced without a check, so this is called only with ids the page has.
QString Shown(QWidget* page, const char* id) { return FindControl<QLineEdit>(page, id)->text(); }

TEST(OutputPages, GeneralPageStoresAndRefusesABadFullScale) {
  PagesFixture f;
  ASSERT_TRUE(f.rz300);
  auto notebook = f.Open(3);
  EditorNotebook* tabs = notebook->Notebook();
  QWidget* page = tabs->widget(OutputNotebook::kGeneralPage);
  ASSERT_EQ(page->objectName(), "GeneralWindow");
  EXPECT_EQ(tabs->tabText(0), "M641");
  EXPECT_EQ(Shown(page, "E_OUT_FSD"), "100");
  // The output unit differs from the input's class and no filter is set, so E_OUT_RDT is shown and
  // E_OUT_RRT is hidden.
  EXPECT_TRUE(FindControl<QLineEdit>(page, "E_OUT_RDT")->isVisible());
  EXPECT_FALSE(FindControl<QLineEdit>(page, "E_OUT_RRT")->isVisible());

  // "abc" is accepted by the field but refused when the page is left. The tab stays on the general
  // page and fsd keeps 100.
  Type(page, "E_OUT_FSD", "abc");
  tabs->setCurrentIndex(OutputNotebook::kAlarmPage);
  EXPECT_EQ(tabs->currentIndex(), OutputNotebook::kGeneralPage);
  EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{"M1161 abc 1..32767"});
  EXPECT_EQ(f.config.vib_proc[0].out[0].fsd, 100);

  Type(page, "E_OUT_FSD", "250");
  Type(page, "E_OUT_RDT", "1.25");
  Type(page, "E_OUT_TAG", "Bearing 1");
  // Store returns true only when the pages accept their values.
  ASSERT_TRUE(notebook->Store());
  EXPECT_EQ(f.config.vib_proc[0].out[0].fsd, 250);
  // 1.25 is held in tenths and rounded, 12.5 to 13, so reloading shows "1.3".
  EXPECT_EQ(f.config.vib_proc[0].out[0].rdt, 13);
  EXPECT_STREQ(f.config.out_tag[0], "Bearing 1");
  notebook->Reload();
  EXPECT_EQ(Shown(page, "E_OUT_FSD"), "250");
  EXPECT_EQ(Shown(page, "E_OUT_RDT"), "1.3");

  // Choosing the user-defined unit shows its text field.
  auto* units = FindControl<QComboBox>(page, "E_OUT_RZU");
  // The entry is found by the text the combo shows, "Used Defined".
  Choose(page, "E_OUT_RZU", units->findText("Used Defined"));
  EXPECT_TRUE(FindControl<QLineEdit>(page, "E_OUT_USER_DEF")->isVisible());
}

TEST(OutputPages, QstOutputOffersTemperatureWithoutDetection) {
  PagesFixture f;
  f.config.vib_proc[0].kind = kCodeQST;
  auto notebook = f.Open(3);
  QWidget* page = notebook->Notebook()->widget(OutputNotebook::kGeneralPage);
  auto* units = FindControl<QComboBox>(page, "E_OUT_RZU");
  // A QST output offers only the temperature unit and the user-defined unit, and its range combo
  // is hidden.
  ASSERT_EQ(units->count(), 2);
  EXPECT_EQ(units->itemText(0), "degs (C)");
  EXPECT_EQ(units->itemText(1), "Used Defined");
  EXPECT_FALSE(FindControl<QComboBox>(page, "E_OUT_RZR")->isVisible());
}

TEST(OutputPages, AlarmPageKeepsItsTabOnLevelsOutOfOrder) {
  PagesFixture f;
  auto notebook = f.Open(2);
  EditorNotebook* tabs = notebook->Notebook();
  tabs->setCurrentIndex(OutputNotebook::kAlarmPage);
  ASSERT_EQ(tabs->currentIndex(), OutputNotebook::kAlarmPage);
  QWidget* page = tabs->widget(OutputNotebook::kAlarmPage);
  EXPECT_EQ(tabs->tabText(1), "M1162");
  EXPECT_EQ(FindControl<QLabel>(page, "E_DANGER_HIGH_P_TYPE")->text(), "M373");

  // Danger high 10 with alert high 12 is refused as levels out of order (M449) when the tab is
  // left. Nothing is stored, so the alert enable stays 0.
  Type(page, "E_DANGER_HIGH_E_LEVEL", "10");
  FindControl<QCheckBox>(page, "E_DANGER_HIGH_B_ENABLE")->click();
  Type(page, "E_ALERT_HIGH_E_LEVEL", "12");
  FindControl<QCheckBox>(page, "E_ALERT_HIGH_B_ENABLE")->click();
  Type(page, "E_ALERT_HIGH_E_DELAY", "2.35");
  tabs->setCurrentIndex(OutputNotebook::kAdaptivePage);
  EXPECT_EQ(tabs->currentIndex(), OutputNotebook::kAlarmPage);
  EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{"M449"});
  EXPECT_EQ(f.config.vib_proc[0].out[0].alarm[kAlertHigh].enable, 0);

  // 8 is below the danger level of 10, so the tab can now be left.
  Type(page, "E_ALERT_HIGH_E_LEVEL", "8");
  tabs->setCurrentIndex(OutputNotebook::kAdaptivePage);
  EXPECT_EQ(tabs->currentIndex(), OutputNotebook::kAdaptivePage);
  const ProcOutput& out = f.config.vib_proc[0].out[0];
  // 8 x 16383 / 100 = 1310.64, and the stored level drops the fraction.
  EXPECT_EQ(out.alarm[kAlertHigh].level, 1310);  // 8 x 16383 / 100
  // 2.35 typed becomes 23 in the record.
  EXPECT_EQ(out.alarm[kAlertHigh].delay, 23);
  EXPECT_EQ(out.alarm[kDangerHigh].enable, 1);
  tabs->setCurrentIndex(OutputNotebook::kAlarmPage);
  // Returning to the tab reloads the stored level, which is shown as "8.0".
  EXPECT_EQ(Shown(page, "E_ALERT_HIGH_E_LEVEL"), "8.0");
}

TEST(OutputPages, AdaptivePageStoresBandsAndRedrawsItsChart) {
  PagesFixture f;
  auto notebook = f.Open(2);
  EditorNotebook* tabs = notebook->Notebook();
  tabs->setCurrentIndex(OutputNotebook::kAdaptivePage);
  QWidget* page = tabs->widget(OutputNotebook::kAdaptivePage);
  EXPECT_EQ(tabs->tabText(2), "M596");
  // Option 2 enables the band fields. It is stored as adaptive_mode 1.
  Choose(page, "E_OPTION", 2);
  EXPECT_TRUE(FindControl<QLineEdit>(page, "TO1")->isEnabled());
  Type(page, "TO1", "1000");
  Type(page, "AM1", "2");
  Type(page, "TO2", "500");
  Type(page, "AM2", "3");
  // FROM2 follows TO1, so band 2 runs from 1000 down to 500, and Store refuses with M612.
  EXPECT_EQ(Shown(page, "FROM2"), "1000");
  EXPECT_FALSE(notebook->Store());
  EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{"M612"});

  // The chart window is opened before the bands are fixed, so the test can check that it redraws
  // after the next store.
  FindControl<QPushButton>(page, "B_CHART")->click();
  auto* adaptive = static_cast<AdaptivePage*>(tabs->Page(OutputNotebook::kAdaptivePage));
  AdaptiveDisplay* chart = adaptive->ChartWindow();
  ASSERT_TRUE(chart);
  EXPECT_TRUE(chart->isVisible());
  EXPECT_EQ(chart->Chart()->backgroundBrush().color(), QColor(200, 200, 200));

  // With TO2 at 2000 the bands rise in order, and Store succeeds.
  Type(page, "TO2", "2000");
  ASSERT_TRUE(notebook->Store());
  const ProcOutput& out = f.config.vib_proc[0].out[0];
  EXPECT_EQ(out.adaptive_mode, 1);
  EXPECT_EQ(out.adaptive_speed[2], 2000);
  // Factors are held in tenths: 3 is stored as 30, and later 100.0 as 1000.
  EXPECT_EQ(out.adaptive_factor[1], 30);
  // Redrawn after the store: one line from 0 to 1.2 x 2000, up to 1.1 x 3.
  const auto series = chart->Chart()->series();
  ASSERT_EQ(series.size(), 1);
  auto* line = static_cast<QLineSeries*>(series[0]);
  EXPECT_EQ(line->count(), 6);
  // This is the sixth point of the single line, at 1.2 x 2000 = 2400.
  EXPECT_DOUBLE_EQ(line->at(5).x(), 2400.0);
  auto* factor_axis = static_cast<QValueAxis*>(chart->Chart()->axes(Qt::Vertical).first());
  // The top of the factor axis is 1.1 x 3 = 3.3.
  EXPECT_DOUBLE_EQ(factor_axis->max(), 3.3);
  EXPECT_EQ(factor_axis->titleText(), "M615");
  EXPECT_EQ(chart->Chart()->axes(Qt::Horizontal).first()->titleText(), "Speed (RPM)");

  // Band 1 off: a gap where it was, so the line starts at band 2.
  FindControl<QCheckBox>(page, "DISABLE1")->click();
  // Disabling band 1 sets its factor to 100.0.
  EXPECT_EQ(Shown(page, "AM1"), "100.0");
  ASSERT_TRUE(notebook->Store());
  EXPECT_EQ(out.adaptive_factor[0], 1000);
  ASSERT_EQ(chart->Chart()->series().size(), 1);
  // With band 1 off, the line starts at band 2's start of 1000.
  EXPECT_DOUBLE_EQ(static_cast<QLineSeries*>(chart->Chart()->series()[0])->at(0).x(), 1000.0);
}

TEST(OutputPages, PagesLockBelowTheirLevels) {
  PagesFixture f;
  auto notebook = f.Open(2);
  EditorNotebook* tabs = notebook->Notebook();
  QWidget* general = tabs->widget(OutputNotebook::kGeneralPage);
  // At level 2 the general page is locked, the alarm page is editable, and the adaptive page is
  // locked. ApplyLevel(1) locks the alarms, and ApplyLevel(3) unlocks every page checked here.
  EXPECT_FALSE(FindControl<QLineEdit>(general, "E_OUT_FSD")->isEnabled());
  tabs->setCurrentIndex(OutputNotebook::kAlarmPage);
  QWidget* alarms = tabs->widget(OutputNotebook::kAlarmPage);
  EXPECT_TRUE(FindControl<QLineEdit>(alarms, "E_DANGER_LOW_E_LEVEL")->isEnabled());
  notebook->ApplyLevel(1);
  EXPECT_FALSE(FindControl<QLineEdit>(alarms, "E_DANGER_LOW_E_LEVEL")->isEnabled());
  tabs->setCurrentIndex(OutputNotebook::kAdaptivePage);
  QWidget* adaptive = tabs->widget(OutputNotebook::kAdaptivePage);
  EXPECT_FALSE(FindControl<QComboBox>(adaptive, "E_OPTION")->isEnabled());
  notebook->ApplyLevel(3);
  EXPECT_TRUE(FindControl<QComboBox>(adaptive, "E_OPTION")->isEnabled());
  EXPECT_TRUE(FindControl<QLineEdit>(general, "E_OUT_FSD")->isEnabled());
}

// With RZ_SCREENSHOTS set, each page is saved as it is shown.
TEST(OutputPages, EachPageShows) {
  PagesFixture f;
  auto notebook = f.Open(3);
  EditorNotebook* tabs = notebook->Notebook();
  for (int index = 0; index < tabs->count(); ++index) {
    tabs->setCurrentIndex(index);
    ASSERT_EQ(tabs->currentIndex(), index);
    // Hiding and showing, then processing events, lays out and paints each page afresh before its
    // visibility is checked.
    notebook->Widget()->hide();
    notebook->Widget()->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(tabs->widget(index)->isVisible());
  }
  // Showing every page raises no message window.
  EXPECT_TRUE(f.ui.Windows().empty());
}

}  // namespace
}  // namespace rz
