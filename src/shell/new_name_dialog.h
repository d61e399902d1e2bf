// The dialogs that name a new database, station, machine or rack.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace rz {

// Creates the item from the name and description typed; shows its own
// message and returns false when it refuses them.
using CreateNamed = std::function<bool(const std::string& name, const std::string& description)>;

// Opens the form `form` ("NewDatabase", "NewStation", "NewMachine",
// "NewRack") with its fields TAG and DESC. OK hands them to `create`; a
// refusal keeps the dialog open so that the user can correct the name.
// Returns the name created, or an empty text when cancelled.
std::string RunNewNameDialog(const std::string& form, QWidget* parent, const CreateNamed& create);

}  // namespace rz
