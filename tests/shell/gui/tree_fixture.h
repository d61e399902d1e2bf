// The main window started on a plant database of the test's making, with
// the program's own message texts of a language, its default card and its
// bitmaps, for the tests of the database tree.
#pragma once

#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/privilege_level.h"
#include "shell/command_codes.h"
#include "shell/tree_list.h"
#include "shell_fixture.h"
#include "support/plant_builder.h"

namespace rz::test {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> LanguageArguments(const std::string& language) {
  if (language == "en") return {};
  return {"-l" + language};
}

struct TreeFixture : ShellFixture {
  explicit TreeFixture(const std::string& language = "en")
      : ShellFixture(LanguageArguments(language)), plant(tree.Root() + "/configuration") {
    namespace fs = std::filesystem;
    const std::string resources = std::string(RZ_RESOURCE_DIR) + "/database/";
    for (const char* prefix : {"cpuc_", "msg_"}) {
      const std::string name = prefix + language + ".txt";
      tree.Write("Database/" + name, ReadText(resources + name));
    }
    const fs::path stage = fs::path(StageBin()).parent_path();
    tree.Write("Database/default.cfg", ReadText((stage / "Database" / "default.cfg").string()));
    for (const char* bitmap : {"Database", "Rack", "ZDU", "Plant", "Machine"}) {
      const std::string name = std::string(bitmap) + ".bmp";
      tree.Write("Image/" + name, ReadText((stage / "Image" / name).string()));
    }
    fs::create_directories(plant.Area());
  }

  MainWindow& Main() { return *shell->Main(); }
  QTreeWidget* Tree() { return Main().Tree().Widget(); }
  std::string Area() const { return plant.Area(); }

  // The item reached by following item texts from the top.
  QTreeWidgetItem* Item(const std::vector<const char*>& texts) {
    QTreeWidgetItem* found = nullptr;
    for (const char* text : texts) {
      QTreeWidgetItem* next = nullptr;
      const int count = found ? found->childCount() : Tree()->topLevelItemCount();
      for (int i = 0; i < count && !next; ++i) {
        QTreeWidgetItem* item = found ? found->child(i) : Tree()->topLevelItem(i);
        if (item->text(0) == QString::fromUtf8(text)) next = item;
      }
      if (!next) return nullptr;
      found = next;
    }
    return found;
  }
  QString SelectedText() {
    return Main().Selected() ? Main().Selected()->text(0) : QString();
  }
  // A click on the item, as the user selects it.
  void Select(QTreeWidgetItem* item) {
    ASSERT_TRUE(item);
    Tree()->scrollToItem(item);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                      Tree()->visualItemRect(item).center());
  }
  void Level(int level) {
    SetPrivilegeLevel(level);
    Main().Dispatch(kCmdSetReadOnly + level);  // the same level: no password, display follows
  }

  PlantBuilder plant;
};

// Types `name` into the name dialog `form` and presses OK; a dialog that
// stays open is cancelled and counted as refused.
inline void AnswerName(const QString& form, const QString& name, bool* refused = nullptr,
                       const QString& description = {}) {
  OnModal(form, [=](QWidget* dialog) {
    auto* tag = dialog->findChild<QLineEdit*>("TAG");
    tag->clear();
    QTest::keyClicks(tag, name);
    QTest::keyClicks(dialog->findChild<QLineEdit*>("DESC"), description);
    QTest::mouseClick(dialog->findChild<QPushButton*>("B_OK"), Qt::LeftButton);
    if (refused) *refused = dialog->isVisible();
    if (dialog->isVisible())
      QTest::mouseClick(dialog->findChild<QPushButton*>("B_CANCEL"), Qt::LeftButton);
  });
}

}  // namespace rz::test
