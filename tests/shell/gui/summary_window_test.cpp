// The configuration summary window offscreen: one window refilled, bold
// lines, Save with its file rules and failure, the print dialog's cancel,
// printing into a PDF file, and the CSV export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/fixed_text.h"
#include "base/message_file.h"
#include "reports/summary_csv.h"
#include "reports/summary_text.h"
#include "shell/summary_window.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"
#include "ui/find_control.h"
#include "ui/gui_support.h"
#include "ui/resource_file.h"

namespace rz {
namespace {

// Reads the whole file in binary mode. A file that was never written gives an empty string, so the
// comparison with the expected text fails.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sets every `discrete` entry and every range `output` to -1 and puts slot 3 with the given rack
// id. The heading "Rack RACK-1, Slot 3" and the line "BF1: AND(S1A+)" expected below come from
// these values.
std::unique_ptr<CardConfig> Config(const char* rack) {
  auto config = std::make_unique<CardConfig>();
  for (int32_t& line : config->discrete) line = -1;
  for (SignalRange& range : config->signal_range) range.output = -1;
  SetText(config->rack_id, rack);
  config->slot_number = 3;
  config->relay[0].speed_mask = 1;  // S1A+
  return config;
}

// The menu resource file, the English card texts, a recording user
// interface and a folder for the files; closes the window afterwards.
struct SummaryFixture {
  // Follows the same pattern as the status fixture: the entries live in this object for as long as
  // the table points at them, and the destructor releases the table.
  SummaryFixture() : menu(ResourceFile::Open("menu.znc")) {
    const MessageFileResult file =
        ReadMessageFileAt(std::string(RZ_RESOURCE_DIR) + "/database/msg_en.txt");
    entries = file.entries;
    MessageTables::Instance().Open(kZducMessages, &entries);
  }
  ~SummaryFixture() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == kSummaryWindowName) delete w;
    MessageTables::Instance().Release(kZducMessages);
  }
  test::RunTree tree;
  test::RecordingUi ui;
  std::unique_ptr<ResourceFile> menu;
  MessageEntries entries;
  test::TempDir dir{false};
};

// Counts the visible summary windows. It shows that a second `ShowSummary` call reuses the window
// instead of opening another.
int OpenSummaries() {
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == kSummaryWindowName && w->isVisible()) ++count;
  return count;
}

// Searches the blocks in order for one whose whole text matches exactly. When none matches it
// returns an invalid block, which callers test with `isValid`.
QTextBlock BlockWith(QTextEdit* text, const QString& content) {
  for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next())
    if (b.text() == content) return b;
  return {};
}

// The font the block's text is drawn in.
QFont TextFont(const QTextBlock& block) { return block.begin().fragment().charFormat().font(); }

TEST(SummaryWindow, OneWindowRefilledWithBoldHeadings) {
  SummaryFixture f;
  ASSERT_TRUE(f.menu);
  auto first = Config("RACK-1");
  QWidget* window = ShowSummary(nullptr, *first, "one.cfg");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowTitle(), "Configuration Summary");
  auto* text = FindControl<QTextEdit>(window, "E_SUMMARY");
  const QTextBlock heading = BlockWith(text, "Rack RACK-1, Slot 3");
  ASSERT_TRUE(heading.isValid());
  EXPECT_TRUE(TextFont(heading).bold());
  const QTextBlock plain = BlockWith(text, "Configuration: one.cfg");
  ASSERT_TRUE(plain.isValid());
  EXPECT_FALSE(TextFont(plain).bold());
  EXPECT_TRUE(TextFont(plain).fixedPitch());
  EXPECT_TRUE(BlockWith(text, "    BF1: AND(S1A+)").isValid());

  auto second = Config("RACK-2");
  // The second call must return the same window pointer and replace the first report's text. An
  // empty file name is shown as "not saved in a file".
  EXPECT_EQ(ShowSummary(nullptr, *second, ""), window);
  EXPECT_EQ(OpenSummaries(), 1);
  EXPECT_FALSE(BlockWith(text, "Rack RACK-1, Slot 3").isValid());
  EXPECT_TRUE(BlockWith(text, "Rack RACK-2, Slot 3").isValid());
  EXPECT_TRUE(BlockWith(text, "Configuration: not saved in a file").isValid());
}

TEST(SummaryWindow, SaveAddsTheTxtEndingAndWritesTheReport) {
  SummaryFixture f;
  auto config = Config("RACK-1");
  QWidget* window = ShowSummary(nullptr, *config, "one.cfg");
  ASSERT_TRUE(window);
  auto* save = FindControl<QPushButton>(window, "B_SAVE");
  // Both names are queued before the two clicks and are used in order. The first click writes
  // "summary.txt" and the second writes "kept.TXT" unchanged.
  f.ui.QueueFile(f.dir.File("summary"));
  f.ui.QueueFile(f.dir.File("kept.TXT"));
  QTest::mouseClick(save, Qt::LeftButton);
  QTest::mouseClick(save, Qt::LeftButton);
  // The expected text comes from the report functions themselves, so the test checks that the
  // window saves the report unchanged, not a fixed wording.
  const std::string expected = ReportText(SummaryReport(*config, "one.cfg"));
  EXPECT_EQ(ReadFile(f.dir.File("summary.txt")), expected);
  EXPECT_EQ(ReadFile(f.dir.File("kept.TXT")), expected);
  EXPECT_TRUE(f.ui.Errors().empty());
}

TEST(SummaryWindow, CancelWritesNothingAndAFailureShowsMessage399) {
  SummaryFixture f;
  auto config = Config("RACK-1");
  QWidget* window = ShowSummary(nullptr, *config, "");
  ASSERT_TRUE(window);
  auto* save = FindControl<QPushButton>(window, "B_SAVE");
  // A cancelled dialog must leave the folder empty and show no error.
  f.ui.QueueFile(std::nullopt);
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_TRUE(f.ui.Errors().empty());
  EXPECT_TRUE(std::filesystem::is_empty(f.dir.Path()));

  // The write into a folder that does not exist fails. This must give exactly one error window and
  // leave the summary window open.
  f.ui.QueueFile(f.dir.File("missing/folder/summary"));
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(f.ui.Errors(),
            std::vector<std::string>{"The summary could not be written to the file."});
  EXPECT_TRUE(window->isVisible());
}

TEST(SummaryWindow, CancelledPrintDialogPrintsNothing) {
  SummaryFixture f;
  auto config = Config("RACK-1");
  QWidget* window = ShowSummary(nullptr, *config, "");
  ASSERT_TRUE(window);
  bool seen = false;
  // Rejecting the print dialog acts as Cancel. The window must stay open and no error may be
  // shown.
  test::OnModal("SummaryPrintDialog", [&](QWidget* dialog) {
    seen = true;
    static_cast<QDialog*>(dialog)->reject();
  });
  QTest::mouseClick(FindControl<QPushButton>(window, "B_PRINT"), Qt::LeftButton);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(f.ui.Errors().empty());
  EXPECT_TRUE(window->isVisible());
}

TEST(SummaryWindow, PrintsIntoAPdfFile) {
  SummaryFixture f;
  auto config = Config("RACK-1");
  const std::string path = f.dir.File("summary.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  // `PrintSummary` is called with a PDF printer directly, so no dialog is needed. Only the "%PDF"
  // header of the written file is checked.
  ASSERT_TRUE(PrintSummary(SummaryReport(*config, "one.cfg"), "one.cfg", printer));
  EXPECT_EQ(ReadFile(path).substr(0, 4), "%PDF");
}

TEST(SummaryWindow, CsvExportAddsTheCsvEnding) {
  SummaryFixture f;
  auto config = Config("RACK-1");
  // The dialog returns "rack", and the export adds ".csv". The file body must equal `CsvBody` for
  // the same card and file name. A cancelled dialog makes the export return false without an error
  // window.
  f.ui.QueueFile(f.dir.File("rack"));
  EXPECT_TRUE(ExportSummaryCsvFile(*config, "one.cfg"));
  EXPECT_EQ(ReadFile(f.dir.File("rack.csv")), CsvBody(*config, "one.cfg"));
  f.ui.QueueFile(std::nullopt);
  EXPECT_FALSE(ExportSummaryCsvFile(*config, "one.cfg"));
  EXPECT_TRUE(f.ui.Errors().empty());
}

}  // namespace
}  // namespace rz
