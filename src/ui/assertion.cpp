// The assertion window and the end of the program that follows it.
#include "ui/assertion.h"

#include <QMessageBox>

#include <cstdlib>
#include <filesystem>

#include "base/messages.h"

namespace rz {
namespace {

// The handler lives in a function-local static, made on first use with std::exit as its default.
AssertionExit& ExitHandler() {
  static AssertionExit handler = [](int code) { std::exit(code); };
  return handler;
}

}  // namespace

void AssertionFailure(const char* file, int line) {
  // Only the file name is shown; the folders of __FILE__ are dropped.
  const std::string name = std::filesystem::path(file).filename().string();
  const std::string text =
      FormatMessage(std::string("...assertion error %s: %d"), name, line);
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Assertion window"),
                  QString::fromStdString(text), QMessageBox::Ok);
  box.setObjectName(QStringLiteral("AssertionWindow"));
  // exec blocks until the window is closed; if an installed handler returns instead of exiting,
  // AssertionFailure returns to its caller, which is why callers return right after it.
  box.exec();
  ExitHandler()(1);
}

AssertionExit SetAssertionExit(AssertionExit handler) {
  AssertionExit previous = ExitHandler();
  // A null handler puts back the default exit, so the stored function is never empty when
  // AssertionFailure calls it.
  ExitHandler() = handler ? std::move(handler)
                          : AssertionExit([](int code) { std::exit(code); });
  return previous;
}

}  // namespace rz
