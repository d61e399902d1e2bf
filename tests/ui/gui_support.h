// Helpers of the GUI tests: the offscreen application, answering modal
// windows from inside their event loop, the staged run-time files and a
// run-time tree in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/message_table.h"
#include "support/temp_dir.h"
#include "ui/screenshot_recorder.h"

namespace rz::test {

// One QApplication for the whole test program, offscreen unless the caller
// chose a platform; RZ_SCREENSHOTS=DIR saves every window shown.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ScreenshotRecorder::InstallFromEnvironment();
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// Runs `action` on the modal window named `name` as soon as it is open,
// from inside its own event loop; fails the test when none opens within
// five seconds. Call it before the code that opens the window.
inline void OnModal(const QString& name, std::function<void(QWidget*)> action) {
  auto* timer = new QTimer(qApp);
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::timeout, qApp, [=] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->objectName() == name && modal->isVisible()) {
      timer->stop();
      timer->deleteLater();
      delete clock;
      action(modal);
      return;
    }
    if (clock->elapsed() > 5000) {
      timer->stop();
      timer->deleteLater();
      delete clock;
      ADD_FAILURE() << "no modal window " << name.toStdString() << " opened";
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
    }
  });
  timer->start(10);
}

// The staged bin/ folder of the build.
inline std::string StageBin() {
  if (const char* dir = std::getenv("RZ_STAGE_BIN")) return dir;
#ifdef RZ_STAGE_BIN
  return RZ_STAGE_BIN;
#else
  // <build>/tests/<folder>/<program> -> <build>/stage/bin
  const auto exe = std::filesystem::read_symlink("/proc/self/exe");
  return (exe.parent_path().parent_path().parent_path() / "stage" / "bin").string();
#endif
}

// A message text file body: the count line and one line per entry.
inline std::string MessageFile(const std::map<int, std::string>& texts) {
  std::string body = "2000\n";
  for (const auto& [number, text] : texts) {
    char head[8];
    std::snprintf(head, sizeof head, number > 1000 ? "%04d " : "%03d ", number);
    body += head + text + "\n";
  }
  return body;
}

inline MessageEntries Entries(const std::map<int, std::string>& texts) {
  MessageEntries entries(2000);
  for (const auto& [number, text] : texts) entries[number - 1] = {number, text};
  return entries;
}

// A run-time tree: bin/ with copies of the staged resource files, and
// Database/ with the message files the test asks for; the process works in
// bin/ as the program does.
class RunTree {
 public:
  RunTree() : dir_(false) {
    namespace fs = std::filesystem;
    fs::create_directories(Bin());
    fs::create_directories(dir_.File("Database"));
    for (const char* name : {"Rz300.znc", "menu.znc", "help_en.znc",
                             "help_de.znc", "help_fr.znc", "i18n.znc"})
      fs::copy_file(StageBin() + "/" + name, Bin() + "/" + name);
    previous_ = fs::current_path().string();
    fs::current_path(Bin());
  }
  ~RunTree() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  std::string Bin() const { return dir_.File("bin"); }
  std::string Root() const { return dir_.Path(); }
  void Remove(const std::string& relative) {
    std::filesystem::remove(dir_.File(relative));
  }
  void WriteMessages(const std::string& code,
                     const std::map<int, std::string>& cpuc,
                     const std::map<int, std::string>& zduc) {
    dir_.Write("Database/cpuc_" + code + ".txt", MessageFile(cpuc));
    dir_.Write("Database/msg_" + code + ".txt", MessageFile(zduc));
  }
  std::string Write(const std::string& relative, const std::string& bytes) {
    return dir_.Write(relative, bytes);
  }

 private:
  TempDir dir_;
  std::string previous_;
};

// Keeps a message table open under its name for a test, so that the code
// under test finds the fixture's texts.
class FixtureTable {
 public:
  FixtureTable(std::string name, const std::map<int, std::string>& texts)
      : name_(std::move(name)), entries_(Entries(texts)) {
    MessageTables::Instance().Open(name_, &entries_);
  }
  ~FixtureTable() { MessageTables::Instance().Release(name_); }

 private:
  std::string name_;
  MessageEntries entries_;
};

}  // namespace rz::test
