// The card's status list, identification and debug windows, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "comms/card_operations.h"
#include "comms/card_status.h"
#include "comms/serial_route.h"
#include "shell/card_status_window.h"
#include "shell/system_identification_window.h"
#include "support/recording_ui.h"
#include "ui/find_control.h"
#include "support/fake_card_route.h"
#include "ui/form_loader.h"
#include "ui/gui_support.h"
#include "ui/resource_file.h"

namespace rz {
namespace {

// Message numbers mapped to fixture texts and installed as the Zduc table while a fixture lives.
// The French words show that windows take their text from this table rather than from the form.
const std::map<int, std::string> kTexts = {
    {13, "Annuler"},           {30, "Longueur :"},       {121, "Valider"},
    {185, "Adresse :"},        {197, "Card silent"},     {244, "Lecture"},
    {245, "Identification"},   {297, "Ecriture"},        {298, "Donnees :"}};

// A route whose exchanges all fail, unless a test sets its code to 0.
class FakeRoute : public test::FakeCardRoute {
 public:
  // The code starts nonzero, so every exchange fails until a test sets it to 0.
  FakeRoute() { code = -5; }
};

// The menu resource file and the fixture's message texts, and every window a
// test leaves open closed afterwards.
struct CardWindows {
  // Members start in declaration order, so the run tree and recording UI exist before the menu
  // file and message table.
  CardWindows() : menu(ResourceFile::Open("menu.znc")), zduc(kZducMessages, kTexts) {}
  ~CardWindows() {
    // topLevelWidgets returns its list by value, so deleting windows inside the loop does not
    // alter what the loop walks through.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      const QString name = w->objectName();
      if (name == "SystemIdentification" || name == "DebugRead" || name == "DebugWrite" ||
          name == kCardStatusWindowName)
        delete w;
    }
  }
  test::RunTree tree;
  test::RecordingUi ui;
  std::unique_ptr<ResourceFile> menu;
  test::FixtureTable zduc;
};

// Counts only visible windows; hidden ones are left out.
int OpenWindowsNamed(const QString& name) {
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) ++count;
  return count;
}

QString Field(QWidget* window, const char* id) {
  return FindControl<QLineEdit>(window, id)->text();
}

TEST(CardWindows, SimulatedCardShowsItsIdentification) {
  CardWindows f;
  ASSERT_TRUE(f.menu);
  // Route 0 answers as the simulated card used across these tests.
  SerialRoute simulation(0);
  QWidget* window = OpenSystemIdentificationWindow(simulation);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->objectName(), "SystemIdentification");
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Identification");
  EXPECT_EQ(Field(window, "E_SERIAL_NUMBER"), "ABCDEF");
  EXPECT_EQ(Field(window, "E_ZDU_HARDWARE_PN"), "000-111-222-333");
  EXPECT_EQ(Field(window, "E_ZDU_SOFTWARE_PN"), "555-666-777-888");
  EXPECT_EQ(Field(window, "E_JUC_TYPE"), "Type: JUC 4T");
  EXPECT_EQ(Field(window, "E_JUC_SLN"), "Slot Number: 2");
  EXPECT_EQ(Field(window, "E_JUC_SA"), "Slot Assignment: 2");
  EXPECT_TRUE(f.ui.Errors().empty());
}

TEST(CardWindows, UnnamedJucTypeLeavesTheFormsText) {
  CardWindows f;
  // A blank form loaded on its own gives the E_JUC_TYPE text before any card answer fills it.
  std::unique_ptr<QWidget> blank(LoadForm("SystemIdentification"));
  ASSERT_TRUE(blank);
  const QString form_text = Field(blank.get(), "E_JUC_TYPE");
  FakeRoute route;
  route.code = 0;
  // With this answer the slot fields are filled, but no JUC type is named, so that field keeps the
  // form's text.
  route.answer = {0, 'A', 'B', 'C', 'D', 'E', 'F', 1, 2, 3, 4, 5, 6, 7, 8, 0x4320};
  QWidget* window = OpenSystemIdentificationWindow(route);
  ASSERT_TRUE(window);
  EXPECT_EQ(Field(window, "E_JUC_TYPE"), form_text);
  EXPECT_EQ(Field(window, "E_JUC_SLN"), "Slot Number: 3");
  EXPECT_EQ(Field(window, "E_JUC_SA"), "Slot Assignment: 4");
}

TEST(CardWindows, FailedExchangeShowsTheMessageAndNoWindow) {
  CardWindows f;
  FakeRoute route;
  EXPECT_EQ(OpenSystemIdentificationWindow(route), nullptr);
  EXPECT_EQ(OpenCardStatusWindow(route), nullptr);
  // Each opener shows Zduc(197) once and returns null.
  EXPECT_EQ(f.ui.Errors(), (std::vector<std::string>{"Card silent", "Card silent"}));
  EXPECT_EQ(OpenWindowsNamed("SystemIdentification"), 0);
  EXPECT_EQ(OpenWindowsNamed(kCardStatusWindowName), 0);
}

std::vector<QString> Rows(QListWidget* list) {
  std::vector<QString> rows;
  for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text());
  return rows;
}

TEST(CardWindows, StatusListHoldsTheLinesInOrder) {
  CardWindows f;
  // The given lines are listed verbatim, including the line that holds only a space.
  QListWidget* list = CreateCardStatusWindow({"Global Status: 0x0001", "      Hardware OK", " ",
                                              "Detailed JUC Status: 0x0000"});
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(Rows(list), (std::vector<QString>{"Global Status: 0x0001", "      Hardware OK",
                                              " ", "Detailed JUC Status: 0x0000"}));

  // Through the simulated card: every status line the card operation
  // decodes (the same lines rzcfg prints), in that order.
  SerialRoute simulation(0);
  QListWidget* read = OpenCardStatusWindow(simulation);
  ASSERT_TRUE(read);
  // A second route feeds the direct ReadCardStatus call, whose lines the window must match row for
  // row.
  SerialRoute same_simulation(0);
  const auto lines = ReadCardStatus(same_simulation);
  ASSERT_TRUE(lines);
  std::vector<QString> expected;
  for (const std::string& line : *lines) expected.push_back(QString::fromStdString(line));
  EXPECT_EQ(expected.at(1).toStdString(), "      Hardware OK");
  EXPECT_EQ(Rows(read), expected);
  // Two status windows are visible: the one created first and the one read through the simulation.
  EXPECT_EQ(OpenWindowsNamed(kCardStatusWindowName), 2);
}

struct DebugCase {
  DebugWindow which;
  const char* name;
  QString caption;
  std::vector<std::pair<const char*, QString>> labels;
  const char* ok;
  const char* cancel;
};

TEST(CardWindows, DebugWindowsOpenOnceAndCloseFromEitherButton) {
  const DebugCase cases[] = {
      {DebugWindow::kRead, "DebugRead", "Lecture",
       {{"P_DR_START", "Adresse :"}, {"P_DR_LEN", "Longueur :"}}, "B_DR_OK", "B_DR_CANCEL"},
      {DebugWindow::kWrite, "DebugWrite", "Ecriture",
       {{"P_DW_START", "Adresse :"}, {"P_DW_LEN", "Longueur :"}, {"P_DW_DATA", "Donnees :"}},
       "B_DW_OK", "B_DW_CANCEL"},
  };
  CardWindows f;
  for (const DebugCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* button : {c.ok, c.cancel}) {
      // Each kind is opened twice, once to be closed by OK and once by Cancel.
      QPointer<QWidget> window = OpenDebugWindow(c.which);
      ASSERT_TRUE(window);
      EXPECT_EQ(window->objectName(), c.name);
      EXPECT_EQ(window->windowTitle(), c.caption);
      for (const auto& [id, text] : c.labels)
        EXPECT_EQ(FindControl<QLabel>(window, id)->text(), text) << id;
      EXPECT_EQ(FindControl<QPushButton>(window, c.ok)->text(), "Valider");
      EXPECT_EQ(FindControl<QPushButton>(window, c.cancel)->text(), "Annuler");

      // A second request brings the open window forward.
      EXPECT_EQ(OpenDebugWindow(c.which), window.data());
      EXPECT_EQ(OpenWindowsNamed(c.name), 1);

      QTest::mouseClick(FindControl<QPushButton>(window, button), Qt::LeftButton);
      // Either button must delete the window; the wait of up to 5000 ms allows for deferred
      // deletion.
      EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
      EXPECT_EQ(OpenWindowsNamed(c.name), 0);
    }
  }
  // The two kinds are separate windows.
  QWidget* read = OpenDebugWindow(DebugWindow::kRead);
  QWidget* write = OpenDebugWindow(DebugWindow::kWrite);
  ASSERT_TRUE(read && write);
  // After the loop, both kinds open again as two separate windows.
  EXPECT_NE(read, write);
  EXPECT_TRUE(f.ui.Errors().empty());
}

}  // namespace
}  // namespace rz
