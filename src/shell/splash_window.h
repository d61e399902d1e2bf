// SplashWindow: the language choice before the main window.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace rz {

class ShellApplication;

// Built by the program itself (it is shown before any form is needed):
// the bitmap Rz300_Ldx1, the list E_LANGUAGE with its label P_LANGUAGE, and
// the buttons B_BEGIN and B_HELP in E_TOOLBAR.
class SplashWindow : public QWidget {
 public:
  // Reads the privilege file, applies its language, sets level 0 and then
  // processes the command-line arguments.
  SplashWindow(ShellApplication& shell, const std::vector<std::string>& arguments);

  int LanguageIndex() const { return language_index_; }
  // Selects and applies a language as a click in the list does.
  void ApplyLanguage(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Begin();

  ShellApplication& shell_;
  QListWidget* languages_;
  QLabel* list_label_;
  QPushButton* begin_;
  QPushButton* help_;
  int language_index_ = 0;
  bool begun_ = false;
};

}  // namespace rz
