// The card main window (form MainWindow): where the card sits, its picture,
// its last download and the database names of its measurement points.
#pragma once

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "cardcfg/card_config.h"
#include "database/point_names.h"

namespace rz {

inline constexpr const char* kCardMainWindowName = "MainWindow";

// What the window shows of one card.
struct CardWindowContent {
  std::string location;
  std::string rack;
  const CardConfig* config = nullptr;
  std::vector<PointNameRow> rows;
};

class CardMainWindow {
 public:
  // Loads the form (not yet parented or shown); Widget() is null when the
  // form cannot be loaded, which has been reported.
  CardMainWindow();
  ~CardMainWindow();
  CardMainWindow(const CardMainWindow&) = delete;
  CardMainWindow& operator=(const CardMainWindow&) = delete;

  QWidget* Widget() const { return form_; }
  // Fills every field from `content`; called again after each change of the
  // card from outside (read from the card, import, send).
  void Fill(const CardWindowContent& content);
  // The path of the picture shown, empty when none was found.
  const std::string& PicturePath() const { return picture_path_; }

 private:
  void ShowPicture(const std::string& rack, int slot);

  QPointer<QWidget> form_;
  std::string picture_path_;
};

}  // namespace rz
