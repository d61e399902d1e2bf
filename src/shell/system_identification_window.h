// The card's identification window (SystemIdentification) and the two debug
// windows (DebugRead, DebugWrite), all loaded from their forms.
#pragma once

class QWidget;

namespace rz {

class CardRoute;
struct IdentificationFields;

// Fills the fields of a loaded SystemIdentification window. A JUC type the
// card does not name leaves E_JUC_TYPE as the form shows it.
void FillSystemIdentification(QWidget* window, const IdentificationFields& fields);

// Reads the card's identification through `route` and shows the
// SystemIdentification window below `parent` (a window of its own when
// `parent` is null). After a failed exchange message 197 was shown and no
// window is created (nullptr); nullptr too when the form cannot be loaded.
QWidget* OpenSystemIdentificationWindow(CardRoute& route, QWidget* parent = nullptr);

// Reads the card's identification through `route` and fills a
// SystemIdentification form that is neither parented nor shown: the card
// level puts it into the main window's work area. nullptr after a failed
// exchange (message 197 shown) or when the form cannot be loaded.
QWidget* ReadSystemIdentification(CardRoute& route);

enum class DebugWindow { kRead, kWrite };

// Shows the DebugRead or DebugWrite window; when one of that name is open
// already it is brought to the front and returned instead of a second one.
// Both of its buttons close it. nullptr when the form cannot be loaded.
QWidget* OpenDebugWindow(DebugWindow which, QWidget* parent = nullptr);

}  // namespace rz
