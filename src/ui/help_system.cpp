// Help pages from help_<code>.znc in a help window.
#include "ui/help_system.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include "base/search_path.h"
#include "ui/resource_file.h"

namespace rz {

HelpSystem::HelpSystem() = default;
HelpSystem::~HelpSystem() = default;

HelpSystem& HelpSystem::Instance() {
  // Created on the first call and kept until program exit.
  static HelpSystem help;
  return help;
}

bool HelpSystem::Open(const std::string& code, bool report) {
  // Fails when the search path has no such file or when it is not a resource file.
  const auto path = FindFile("help_" + code + ".znc", report);
  return path && OpenPath(code, *path);
}

bool HelpSystem::OpenPath(const std::string& code, const std::string& path) {
  // Mapped into a local first, so a failure leaves file_ and code_ as they were; the assignment
  // below destroys the old ResourceFile, unregistering its root.
  auto file = ResourceFile::OpenPath("help_" + code + ".znc", path);
  if (!file) return false;
  file_ = std::move(file);
  code_ = code;
  // An open help window follows the language at once.
  if (window_ && window_->isVisible() && !context_.empty()) Show(context_);
  return true;
}

// The window deletes itself on close, which clears window_ and browser_.
void HelpSystem::Close() {
  if (window_) window_->close();
  file_.reset();
  code_.clear();
}

bool HelpSystem::Show(const std::string& context) {
  if (!file_) return false;
  // For context "HELP_PASSWORD" this is ":/znc/<n>/help/HELP_PASSWORD.html" in the open file.
  QFile page(file_->Resolve(QStringLiteral("help/%1.html")
                                .arg(QString::fromStdString(context))));
  // A missing page returns before any window is made, so no empty help window appears.
  if (!page.open(QIODevice::ReadOnly)) return false;
  if (!window_) {
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("HelpWindow"));
    // Closing deletes the window, clearing both QPointers so the next Show builds a new one.
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("HELP_TEXT"));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(browser);
    window->resize(520, 420);
    window_ = window;
    browser_ = browser;
  }
  // Recorded only once the page exists, so OpenPath refreshes to a page that was really shown.
  context_ = context;
  browser_->setHtml(QString::fromUtf8(page.readAll()));
  // The title comes from the page's HTML title element.
  window_->setWindowTitle(browser_->documentTitle());
  window_->show();
  window_->raise();
  return true;
}

QWidget* HelpSystem::Window() const { return window_; }

}  // namespace rz
