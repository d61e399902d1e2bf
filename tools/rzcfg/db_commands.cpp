// The "db" commands of rzcfg and the dispatch of the plant database commands.
#include "rzcfg/db_commands.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>

#include "base/user_interface.h"
#include "database/database_transfer.h"
#include "database/database_tree.h"
#include "database/monitored_points.h"
#include "rzcfg/commands.h"
#include "rzcfg/rack_commands.h"

namespace rz {
namespace {

using Json = nlohmann::ordered_json;

// Messages go to standard error; the questions are answered yes.
class AgreeingUserInterface : public ConsoleUserInterface {
 public:
  // The prompt is still shown on standard error through the console. Whatever buttons or default
  // are offered, the answer is yes, so plant commands never stop to wait for input.
  Button Prompt(const std::string& text, const std::string& title, ButtonSet buttons,
                Button default_button) override {
    ConsoleUserInterface::Prompt(text, title, buttons, default_button);
    return Button::kYes;
  }
};

const char* KindName(ItemKind kind) {
  switch (kind) {
    case ItemKind::kDatabase: return "database";
    case ItemKind::kRack: return "rack";
    case ItemKind::kCard: return "card";
    case ItemKind::kEditorEntry: return "editor";
    case ItemKind::kEditorGroup: return "group";
    case ItemKind::kStation: return "station";
    case ItemKind::kMachine: return "machine";
  }
  return "unknown";
}

// Editor items leave out the description and carry a children array only when they have children.
// Every other kind always gets a children array, which may be empty. value and command appear only
// when they are nonzero.
Json ItemToJson(const TreeItem& item) {
  Json json;
  json["kind"] = KindName(item.kind);
  json["text"] = item.text;
  const bool editor = item.kind == ItemKind::kEditorEntry || item.kind == ItemKind::kEditorGroup;
  if (!editor) json["description"] = item.description;
  if (item.kind == ItemKind::kCard) json["slot"] = item.slot;
  if (editor) {
    json["message"] = item.message;
    if (item.message_value != 0) json["value"] = item.message_value;
    if (item.command != 0) json["command"] = item.command;
  }
  if (item.kind == ItemKind::kMachine) json["alternate"] = item.alternate;
  if (item.kind == ItemKind::kStation) json["expanded"] = item.expanded;
  if (!item.children.empty() || !editor) {
    json["children"] = Json::array();
    for (const TreeItem& child : item.children) json["children"].push_back(ItemToJson(child));
  }
  return json;
}

// A failing flush, such as a closed pipe, turns a printed result into the failure status.
int Print(const Json& json) {
  std::puts(json.dump(2).c_str());
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
}

// Takes AREA and an optional --plant, which must come second. Anything else returns -1, which
// RunPlantCommand turns into usage text. DbCommand only calls this with at least one argument, so
// at(0) cannot throw.
int TreeCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() > 2 || (arguments.size() == 2 && arguments[1] != "--plant")) return -1;
  const TreeView view = arguments.size() == 2 ? TreeView::kPlant : TreeView::kArchitectural;
  Json tree = Json::array();
  for (const TreeItem& item : FillTree(arguments.at(0), view)) tree.push_back(ItemToJson(item));
  return Print(tree);
}

int PointsCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2) return -1;
  std::vector<MonitoredPoint> points;
  // A stopped build returns its own status, and the points already gathered are not printed.
  if (!BuildMonitoredPoints(arguments[0], arguments[1], points)) return kExitBuildStopped;
  Json list = Json::array();
  for (const MonitoredPoint& point : points) {
    Json json;
    json["kind"] = point.kind;
    json["rack"] = point.rack;
    json["slot"] = point.slot;
    json["channel"] = point.channel;
    json["tag"] = point.tag;
    json["station"] = point.station;
    json["machine"] = point.machine;
    json["assigned"] = point.assigned;
    list.push_back(json);
  }
  return Print(list);
}

int ExportCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() != 3) return -1;
  // The marker is DIR/DB followed by the marker extension; DIR is joined with filesystem path
  // rules.
  const std::string marker =
      (std::filesystem::path(arguments[2]) / (arguments[1] + kMarkerExtension)).string();
  return ExportDatabase(arguments[0], arguments[1], marker) ? kExitOk : kExitFailure;
}

int ImportCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2) return -1;
  return ImportDatabase(arguments[0], arguments[1]) ? kExitOk : kExitFailure;
}

}  // namespace

// The first command-line word selects the plant commands rather than the file commands of the
// table.
bool IsPlantCommand(const std::string& word) { return word == "db" || word == "rack"; }

void PrintPlantUsage(std::FILE* stream) {
  std::fputs(
      "  db tree AREA [--plant]      print the tree of every database of AREA as JSON\n"
      "                              (racks and cards, or with --plant stations and machines)\n"
      "  db points AREA DB           print the monitored points of DB as JSON\n"
      "                              (exit 1 when a message stopped the build)\n"
      "  db export AREA DB DIR       copy DB into DIR as DB.db beside DB.LDX2_DB\n"
      "  db import MARKER AREA       copy the database of MARKER (.LDX2_DB) into AREA\n"
      "  rack show RACKFILE          print name, description and slot table as JSON\n"
      "  rack get RACKFILE SLOT OUT  write the card of SLOT to the .cfg file OUT\n"
      "  rack put RACKFILE SLOT IN   put the .cfg file IN (any layout) into SLOT\n"
      "  rack clear RACKFILE SLOT    remove the card of SLOT\n"
      "  rack check RACKFILE         run the rack download check (tacho lines, relay card\n"
      "                              slots, every card); exit 1 when it fails\n"
      "  rack jumpers RACKFILE SLOT --juc|--hbq\n"
      "                              print the jumper list of the JUC card of SLOT, or of\n"
      "                              the relay card in SLOT\n",
      stream);
}

// An unknown verb, or tree without arguments, returns -1 for the usage text.
int DbCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return -1;
  const std::string& verb = arguments[0];
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (verb == "tree" && !rest.empty()) return TreeCommand(rest);
  if (verb == "points") return PointsCommand(rest);
  if (verb == "export") return ExportCommand(rest);
  if (verb == "import") return ImportCommand(rest);
  return -1;
}

int RunPlantCommand(const std::vector<std::string>& words) {
  AgreeingUserInterface agreeing;
  // The yes-answering interface stays installed for the whole command. Because exceptions are
  // caught below, the previous interface is restored on every path.
  UserInterface* previous = SetUi(&agreeing);
  int status = kExitFailure;
  try {
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    // Any first word other than "db" goes to the rack commands. IsPlantCommand restricts it to
    // "rack" in practice.
    status = words.at(0) == "db" ? DbCommand(arguments) : RackCommand(arguments);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rzcfg: %s\n", error.what());
    status = kExitFailure;
  }
  SetUi(previous);
  // A negative status from any subcommand means a usage error. It is reported with the plant usage
  // text and the failure status.
  if (status < 0) {
    std::fputs("usage:\n", stderr);
    PrintPlantUsage(stderr);
    return kExitFailure;
  }
  return status;
}

}  // namespace rz
