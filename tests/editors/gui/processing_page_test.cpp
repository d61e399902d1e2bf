// The processing function page on its form, offscreen: a kind chosen, a
// cutoff typed and refused, store and reload through the notebook, the
// cutoff dialog, the privilege threshold and the drawing of the gain.
#include "editors/processing_page.h"

#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

#include "base/search_path.h"
#include "editors/editor_notebook.h"
#include "editors/filter_draw.h"
#include "support/recording_ui.h"
#include "ui/gui_support.h"
#include "ui/resource_file.h"

namespace rz::test {
namespace {

class ProcessingPageTest : public ::testing::Test {
 protected:
  // MessageTables and SearchPath are shared singletons, so they are cleared both before and after
  // each test. TearDown releases the resources and the table before clearing them.
  void SetUp() override {
    MessageTables::Instance().Clear();
    SearchPath::Instance().Clear();
    // The %.1lf and %.0lf formats let a test read the numbers the page passes, e.g. "M1076 12.0".
    const MessageEntries entries = Entries(
        {{421, "M421"}, {422, "M422"}, {1075, "M1075 %.1lf"}, {1076, "M1076 %.1lf"},
         {1077, "M1077"}, {1079, "M1079 %.0lf"}, {355, "BABB"}, {358, "PS"}});
    table_ = MessageTables::Instance().Open(kZducMessages, &entries);
    resources_ = ResourceFile::Open("Rz300.znc");
    ASSERT_TRUE(resources_);
    std::memset(&config, 0, sizeof config);
    // Every input is connected and each function reads its own input.
    for (int i = 0; i < kVibChannels; ++i) {
      config.vib_input[i].connected = 1;
      config.vib_proc[i].input = i;
    }
    config.vib_proc[0].out[0].used = 1;
    config.vib_proc[0].out[0].unit = 4;  // um from an input in g: limit 100
    config.vib_proc[0].out[0].fsd = 100;
  }
  void TearDown() override {
    resources_.reset();
    table_.reset();
    MessageTables::Instance().Clear();
    SearchPath::Instance().Clear();
  }

  template <typename T>
  T* Control(QWidget* form, const char* id) {
    T* control = form->findChild<T*>(id);
    EXPECT_TRUE(control) << id;
    return control;
  }
  // Picks an entry as the user does (the binder hears activations only).
  void Pick(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  void Type(QWidget* form, const char* id, const QString& text) {
    auto* edit = Control<QLineEdit>(form, id);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  RunTree tree;
  RecordingUi ui;
  CardConfig config;
  std::shared_ptr<const MessageTable> table_;
  std::unique_ptr<ResourceFile> resources_;
};

TEST_F(ProcessingPageTest, KindCutoffRefusalStoreAndReloadInANotebook) {
  EditorNotebook notebook;
  // The notebook takes ownership in AddPage. The raw pointer is kept for checks on the page.
  auto owned = std::make_unique<ProcessingPage>(config, 0, false);
  ProcessingPage* page = owned.get();
  int kind_changes = 0;
  page->on_kind_changed = [&] { ++kind_changes; };
  notebook.AddPage(std::move(owned), "Function");
  // The second page gives somewhere to switch to, so that leaving page 0 runs its check.
  auto other = std::make_unique<ProcessingPage>(config, 1, false);
  notebook.AddPage(std::move(other), "Other");
  notebook.ApplyLevel(3);
  notebook.show();
  QWidget* form = page->Widget();

  auto* kind = Control<QComboBox>(form, "E_FUNCTION");
  Pick(kind, 1);  // BABB
  EXPECT_EQ(kind_changes, 1);
  // BABB gives two outputs and shows the filter group, not the PS group.
  EXPECT_EQ(page->OutputCount(), 2);
  EXPECT_TRUE(Control<QWidget>(form, "E_REG_GROUP_FILTER")->isVisible());
  EXPECT_FALSE(Control<QWidget>(form, "E_REG_GROUP_PS")->isVisible());

  // A high cutoff alone makes a low-pass, whose low cutoff is off; the
  // band-pass choice brings it back.
  Type(form, "E_PROC_FILTER_REG2", "10");
  EXPECT_FALSE(Control<QLineEdit>(form, "E_PROC_FILTER_REG1")->isEnabled());
  Control<QRadioButton>(form, "E_BAND_PASS")->click();
  ASSERT_TRUE(Control<QLineEdit>(form, "E_PROC_FILTER_REG1")->isEnabled());
  Type(form, "E_PROC_FILTER_REG1", "10");
  notebook.setCurrentIndex(1);  // leaving refuses: 10 is not below 10
  EXPECT_EQ(notebook.currentIndex(), 0);
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"M422"});
  // The refused high cutoff is still shown as "10.0".
  EXPECT_EQ(Control<QLineEdit>(form, "E_PROC_FILTER_REG2")->text(), "10.0");
  // Cutoffs are held as Hz x 5, so 10 Hz is 50.
  EXPECT_EQ(config.vib_proc[0].filter[1], 50);  // kept in the record as typed

  Type(form, "E_PROC_FILTER_REG2", "500");
  notebook.setCurrentIndex(1);
  EXPECT_EQ(notebook.currentIndex(), 1);
  EXPECT_EQ(config.vib_proc[0].kind, 1);
  EXPECT_EQ(config.vib_proc[0].filter[0], 50);
  EXPECT_EQ(config.vib_proc[0].filter[1], 2500);
  // Storing changed filter values marks the function's coefficients as stale.
  EXPECT_EQ(config.coef_stale[0], 1);

  config.vib_proc[0].filter[1] = 3000;  // changed elsewhere: shown again on return
  notebook.setCurrentIndex(0);
  // Returning to the page reloads from the record: 3000 / 5 = 600.0.
  EXPECT_EQ(Control<QLineEdit>(form, "E_PROC_FILTER_REG2")->text(), "600.0");

  Pick(kind, 4);  // PS: one output, its own group
  EXPECT_EQ(page->OutputCount(), 1);
  EXPECT_TRUE(Control<QWidget>(form, "E_REG_GROUP_PS")->isVisible());
  EXPECT_FALSE(Control<QWidget>(form, "E_REG_GROUP_FILTER")->isVisible());
}

TEST_F(ProcessingPageTest, CutoffDialogChoiceStoresTheProposal) {
  config.vib_proc[0].kind = 1;
  config.vib_proc[0].filter[0] = 10;    // 2.0 Hz
  config.vib_proc[0].filter[1] = 6000;  // 1200.0 Hz
  ProcessingPage page(config, 0, false);
  page.ApplyLevel(3);
  page.Widget()->show();
  QString proposal_text;
  QString warning;
  // The modal with object name "CutoffDialog" is answered by picking the second choice and
  // pressing OK.
  OnModal("CutoffDialog", [&](QWidget* dialog) {
    auto* choice = dialog->findChild<QRadioButton*>("E_CHOICE2");
    proposal_text = choice->text();
    warning = dialog->findChild<QLabel*>("P_WARNING")->text();
    choice->click();
    dialog->findChild<QPushButton*>("B_OK")->click();
  });
  // Confirm runs the dialog. With a 2.0 Hz low cutoff it proposes 12.0 Hz, which is stored as 12.0
  // x 5 = 60.
  ASSERT_TRUE(page.Confirm());
  EXPECT_EQ(proposal_text, "M1076 12.0");
  EXPECT_EQ(warning, "M1079 100");
  EXPECT_EQ(config.vib_proc[0].filter[0], 60);  // 12.0 Hz
  EXPECT_EQ(config.vib_proc[0].filter[1], 6000);
  EXPECT_EQ(page.Widget()->findChild<QLineEdit*>("E_PROC_FILTER_REG1")->text(), "12.0");
}

TEST_F(ProcessingPageTest, ReadOnlyBelowLevelThree) {
  config.vib_proc[0].kind = 1;
  config.vib_proc[0].filter[1] = 500;
  ProcessingPage page(config, 0, false);
  page.Widget()->show();
  // Levels 0 and 2 lock the kind, the cutoff and the input choice, and level 3 unlocks them.
  for (int level : {0, 2, 3}) {
    page.ApplyLevel(level);
    const bool editable = level >= 3;
    EXPECT_EQ(Control<QComboBox>(page.Widget(), "E_FUNCTION")->isEnabled(), editable) << level;
    EXPECT_EQ(Control<QLineEdit>(page.Widget(), "E_PROC_FILTER_REG2")->isEnabled(), editable) << level;
    EXPECT_EQ(Control<QRadioButton>(page.Widget(), "E_VIBIP2")->isEnabled(), editable) << level;
  }
}

TEST_F(ProcessingPageTest, DrawingPlotsTheGainTheGeneratorReports) {
  const std::string coefmill = StageBin() + "/coefmill";
  // This test needs the coefmill program in the staged bin folder. The folder is added to the
  // search path so the page can run it.
  if (!std::filesystem::exists(coefmill)) GTEST_SKIP() << "coefmill is not staged";
  SearchPath::Instance().Add(StageBin());
  config.vib_proc[0].kind = 1;
  config.vib_proc[0].filter[0] = 50;    // 10 Hz
  config.vib_proc[0].filter[1] = 5000;  // 1000 Hz
  config.vib_proc[0].filter[2] = 24;
  config.vib_proc[0].filter[3] = 24;
  ProcessingPage page(config, 0, false);
  page.Widget()->show();
  FilterDraw* draw = page.Draw();
  ASSERT_TRUE(draw);
  QSignalSpy finished(draw, &FilterDraw::ResponseFinished);
  // The response may finish before the spy is attached, so a recorded signal is checked first,
  // then up to 10 s is waited.
  ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
  ASSERT_TRUE(draw->Response().has_value());
  const ResponseCurve& curve = *draw->Response();
  ASSERT_TRUE(curve.low_3db_hz && curve.high_3db_hz);
  // The expected cutoffs come from the record: 50 / 5 = 10 Hz and 5000 / 5 = 1000 Hz, within the
  // tolerances given.
  EXPECT_NEAR(*curve.low_3db_hz, 10.0, 2.0);
  EXPECT_NEAR(*curve.high_3db_hz, 1000.0, 200.0);
  EXPECT_GE(draw->Chart()->series().size(), 4);  // sketch, gain, -3 dB line, cutoffs
}

}  // namespace
}  // namespace rz::test
