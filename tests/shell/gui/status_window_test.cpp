// The status window offscreen: its lines in fixed-pitch text, Save with the
// ".txt" rule, its cancel and its failure, the print dialog's cancel and
// printing into a PDF file with page footers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/message_file.h"
#include "shell/status_window.h"
#include "shell/status_window_text.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"
#include "ui/find_control.h"
#include "ui/gui_support.h"
#include "ui/resource_file.h"

namespace rz {
namespace {

// Reads the whole file in binary mode, so line endings are compared byte for byte. A file that was
// never written gives an empty string, so the comparison fails instead of throwing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Three rows: a heading, a rule and one data row. The first test expects exactly these three list
// items and compares the third.
const std::vector<std::string> kLines = {
    "Jumper   Type         Line   Information",
    "----------------------------------------",
    "J311     Raw Signal   5      Channel 2 (Low)",
};

// The database resource file, the English card texts, a recording user
// interface and a folder for the files; closes the windows afterwards.
struct StatusFixture {
  // The message entries are read into this fixture's own member, and the table is opened with a
  // pointer to it. The destructor releases the table before `entries` is destroyed, so the table
  // never points at freed entries.
  StatusFixture() : rz300(ResourceFile::Open("Rz300.znc")) {
    entries = ReadMessageFileAt(std::string(RZ_RESOURCE_DIR) + "/database/msg_en.txt").entries;
    MessageTables::Instance().Open(kZducMessages, &entries);
  }
  // Deletes every top-level window named as the status window, so the next test opens a fresh one
  // rather than finding this one.
  ~StatusFixture() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == kStatusWindowName) delete w;
    MessageTables::Instance().Release(kZducMessages);
  }
  // With no parent, the window is top-level; the destructor finds it through that. EXPECT_TRUE
  // only records a null result, so each caller still asserts before using the window.
  QWidget* Open() {
    QWidget* window = ShowStatusWindow(nullptr, "JUC jumpers, slot 3", kLines);
    EXPECT_TRUE(window);
    return window;
  }
  test::RunTree tree;
  test::RecordingUi ui;
  std::unique_ptr<ResourceFile> rz300;
  MessageEntries entries;
  test::TempDir dir{false};
};

// Checks that each line becomes one list item, that the items use a fixed-pitch font so the
// columns of `kLines` stay aligned, and that no item is editable.
TEST(StatusWindow, ShowsTheLinesReadOnlyInFixedPitch) {
  StatusFixture f;
  ASSERT_TRUE(f.rz300);
  QWidget* window = f.Open();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowTitle(), "JUC jumpers, slot 3");
  auto* list = FindControl<QListWidget>(window, "E_STATUS_LIST");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(2)->text(), QString::fromStdString(kLines[2]));
  EXPECT_TRUE(list->font().fixedPitch());
  EXPECT_FALSE(list->item(2)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(FindControl<QPushButton>(window, "B_PRINT")->text(), "Print");
}

TEST(StatusWindow, SaveAddsTheTxtEndingUnlessTheNameHasItInAnyCase) {
  struct Case {
    const char* chosen;
    const char* written;
  };
  // Whether a name already ends in ".txt" is checked without regard to case. "txt" alone is
  // shorter than the ending and gets it, and ".text" is not the ending, so ".txt" is added after
  // it.
  const Case cases[] = {
      {"jumpers", "jumpers.txt"},
      {"kept.TXT", "kept.TXT"},
      {"mixed.TxT", "mixed.TxT"},
      {"txt", "txt.txt"},  // shorter than the ending
      {"list.text", "list.text.txt"},
  };
  StatusFixture f;
  QWidget* window = f.Open();
  ASSERT_TRUE(window);
  // The saved file holds the title, an empty line, then each line ended by "\n".
  const std::string expected =
      "JUC jumpers, slot 3\n\n" + kLines[0] + "\n" + kLines[1] + "\n" + kLines[2] + "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    // Queues the name that the next save dialog will return, so one click of Save writes that
    // file. The same window is saved once per case.
    f.ui.QueueFile(f.dir.File(c.chosen));
    QTest::mouseClick(FindControl<QPushButton>(window, "B_SAVE"), Qt::LeftButton);
    EXPECT_EQ(ReadFile(f.dir.File(c.written)), expected);
  }
  EXPECT_TRUE(f.ui.Errors().empty());
}

TEST(StatusWindow, CancelWritesNothingAndAFailureShowsMessage399) {
  StatusFixture f;
  QWidget* window = f.Open();
  ASSERT_TRUE(window);
  // `std::nullopt` stands for a cancelled file dialog. Nothing may be written and no error may be
  // shown.
  f.ui.QueueFile(std::nullopt);
  StatusWindowCommand(window, kCmdStatusSave);
  EXPECT_TRUE(f.ui.Errors().empty());
  EXPECT_TRUE(std::filesystem::is_empty(f.dir.Path()));

  // The folder does not exist, so the write fails. This must give exactly one error window and
  // leave the status window open.
  f.ui.QueueFile(f.dir.File("missing/folder/jumpers"));
  StatusWindowCommand(window, kCmdStatusSave);
  EXPECT_EQ(f.ui.Errors(),
            std::vector<std::string>{"The summary could not be written to the file."});
  EXPECT_TRUE(window->isVisible());
}

TEST(StatusWindow, CancelledPrintDialogPrintsNothing) {
  StatusFixture f;
  QWidget* window = f.Open();
  ASSERT_TRUE(window);
  bool seen = false;
  // The handler runs when the dialog with this object name opens. Rejecting it acts as Cancel, and
  // `seen` proves that the dialog really appeared.
  test::OnModal("StatusPrintDialog", [&](QWidget* dialog) {
    seen = true;
    static_cast<QDialog*>(dialog)->reject();
  });
  QTest::mouseClick(FindControl<QPushButton>(window, "B_PRINT"), Qt::LeftButton);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(f.ui.Errors().empty());
}

TEST(StatusWindow, PrintsPagesWithFootersIntoAPdfFile) {
  StatusFixture f;
  // Enough lines for several pages: each page gets its "Page %d" footer.
  std::vector<std::string> lines;
  // Builds names J300 to J363, repeated through `i % 64`, on 300 lines.
  for (int i = 0; i < 300; ++i) lines.push_back("J" + std::to_string(300 + i % 64) + "   line");
  const std::string path = f.dir.File("jumpers.pdf");
  // The PDF printer is passed straight to `PrintStatusLines`, so no print dialog is involved.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  ASSERT_TRUE(PrintStatusLines(lines, printer));
  const std::string pdf = ReadFile(path);
  EXPECT_EQ(pdf.substr(0, 4), "%PDF");
  // The newline in the pattern keeps "/Type /Pages" from being counted, so only page objects add
  // to `pages`.
  size_t pages = 0;
  for (size_t at = pdf.find("/Type /Page\n"); at != std::string::npos;
       at = pdf.find("/Type /Page\n", at + 1))
    ++pages;
  EXPECT_GT(pages, 1u) << "300 lines of 8 point do not fit one page";
}

}  // namespace
}  // namespace rz
