// The card status list: the status lines read from the card, one per row,
// in a scrolling list window.
#pragma once

#include <string>
#include <vector>

class QListWidget;
class QWidget;

namespace rz {

class CardRoute;

// Object name of the status list window.
inline constexpr const char* kCardStatusWindowName = "CardStatusList";

// The list filled with `lines`, neither parented nor shown: the card level
// puts it into the main window's work area.
QListWidget* MakeCardStatusList(const std::vector<std::string>& lines);

// Creates the list window below `parent` (a window of its own when `parent`
// is null), filled with `lines` in order, and shows it.
QListWidget* CreateCardStatusWindow(const std::vector<std::string>& lines,
                                    QWidget* parent = nullptr);

// Reads the card's status through `route` and shows the list; after a
// failed exchange message 197 was shown and no window is created (nullptr).
QListWidget* OpenCardStatusWindow(CardRoute& route, QWidget* parent = nullptr);

// Reads the card's status through `route`; the list as MakeCardStatusList
// makes it, or nullptr after a failed exchange (message 197 shown).
QListWidget* ReadCardStatusList(CardRoute& route);

}  // namespace rz
