// Resource files found along the search path, forms loaded by name with
// their message texts, and the assertion on a missing control.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "base/search_path.h"
#include "support/recording_ui.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"
#include "ui/gui_support.h"
#include "ui/resource_file.h"

namespace rz {
namespace {

TEST(ResourceFile, FoundAlongTheSearchPathOrReported) {
  test::RunTree tree;
  test::RecordingUi ui;
  // RunTree copied menu.znc into bin/, which is now the current folder. With the second argument
  // true, a failure is reported through the UI, as the open of nothing.znc below shows.
  auto menu = ResourceFile::Open("menu.znc", true);
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->Contains("forms/PasswordDialog.ui"));
  // The main window's form lives in Rz300.znc, not in menu.znc, as the next test shows.
  EXPECT_FALSE(menu->Contains("forms/RZ300_Window.ui"));
  EXPECT_TRUE(ui.Errors().empty());

  // An unknown name gives an empty handle and exactly one error text.
  EXPECT_FALSE(ResourceFile::Open("nothing.znc", true));
  ASSERT_EQ(ui.Errors().size(), 1u);
  EXPECT_EQ(ui.Errors()[0], "Unable to find file: \"nothing.znc\"");
}

TEST(ResourceFile, SameFileOpenTwiceSurvivesClosingOne) {
  test::RunTree tree;
  // Two handles on the same file: closing one must not drop the contents the other still uses.
  auto first = ResourceFile::Open("Rz300.znc");
  auto second = ResourceFile::Open("Rz300.znc");
  ASSERT_TRUE(first && second);
  first.reset();
  EXPECT_TRUE(second->Contains("forms/RZ300_Window.ui"));
  // Find looks through the open files, so the form is still found through the second handle, and
  // gives an empty result once both are closed.
  EXPECT_FALSE(ResourceFile::Find("forms/RZ300_Window.ui").isEmpty());
  second.reset();
  EXPECT_TRUE(ResourceFile::Find("forms/RZ300_Window.ui").isEmpty());
}

TEST(FormLoader, MessageTextsReplaceTheFormsTextsWhenTheTableHasThem) {
  test::RunTree tree;
  // The handle stays open for the whole test; LoadForm finds the form files through it.
  auto menu = ResourceFile::Open("menu.znc");
  {
    // Without the table the form's own texts stay.
    std::unique_ptr<QWidget> form(LoadForm("PasswordDialog"));
    ASSERT_TRUE(form);
    EXPECT_EQ(FindControl<QPushButton>(form.get(), "B_OK")->text(), "OK");
  }
  // From here until the end of the test, the table answers under kZducMessages. Forms loaded after
  // this point take their texts for numbers 121, 13 and 401 from it.
  test::FixtureTable zduc(kZducMessages, {{121, "Weiter"}, {13, "Abbrechen"},
                                          {401, "Passwörter ändern"}});
  std::unique_ptr<QWidget> form(LoadForm("PasswordDialog"));
  EXPECT_EQ(FindControl<QPushButton>(form.get(), "B_OK")->text(), "Weiter");
  EXPECT_EQ(FindControl<QPushButton>(form.get(), "B_CANCEL")->text(), "Abbrechen");
  std::unique_ptr<QWidget> modify(LoadForm("ModifyPasswordDialog"));
  ASSERT_TRUE(modify);
  EXPECT_EQ(modify->windowTitle(), "Passwörter ändern");
  // A number the table lacks keeps the form's text.
  EXPECT_EQ(FindControl<QLabel>(modify.get(), "P_USER_NEW")->text(), "New password:");
  // An unknown form name gives nullptr.
  EXPECT_EQ(LoadForm("NoSuchWindow"), nullptr);
}

TEST(FindControl, MissingControlShowsTheAssertionWindowAndExitsWithOne) {
  test::RunTree tree;
  auto menu = ResourceFile::Open("menu.znc");
  std::unique_ptr<QWidget> form(LoadForm("PasswordDialog"));
  ASSERT_TRUE(form);
  EXPECT_TRUE(FindControl<QLineEdit>(form.get(), "E_PASSWORD"));

  int exit_code = -1;
  // The replaced exit handler records the code instead of ending the test process; the previous
  // handler is put back right after the failing lookup.
  AssertionExit previous = SetAssertionExit([&](int code) { exit_code = code; });
  QString title, text;
  test::OnModal("AssertionWindow", [&](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    title = box->windowTitle();
    text = box->text();
    EXPECT_EQ(box->buttons().size(), 1);
    // Clicking OK closes the window, and FindControl then goes on to the exit handler.
    box->button(QMessageBox::Ok)->click();
  });
  // The expected line is the one holding the FindControl call, since the assertion text names the
  // source file and that line.
  const int line = __LINE__ + 1;
  EXPECT_EQ(FindControl<QLineEdit>(form.get(), "E_NOT_THERE"), nullptr);
  SetAssertionExit(previous);
  EXPECT_EQ(title, "Assertion window");
  EXPECT_EQ(text.toStdString(),
            "...assertion error resource_form_test.cpp: " + std::to_string(line));
  // The exit handler was called with 1 and returned, so FindControl still returned nullptr.
  EXPECT_EQ(exit_code, 1);
}

}  // namespace
}  // namespace rz
