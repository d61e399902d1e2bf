// Names without regard to case, the names that cannot be file names, the
// ".db" suffix rule, and creation, rename and deletion in the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/fixed_text.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/database_tree.h"
#include "database/names.h"
#include "database/plant_fixture.h"
#include "database/rack_file.h"
#include "database/record_files.h"

namespace rz {
namespace {

namespace fs = std::filesystem;

using NamesTest = test::PlantTest;

// Each name is refused both as a rack and as a database, with M1120 naming it. The rack is refused
// before the missing Plant database is noticed, and the area stays empty. The list covers
// separators, "..", a leading dot, a control character, a trailing dot or space, reserved
// characters and device names, also with an extension. The accepted names only resemble these.
TEST_F(NamesTest, UnsafeNamesAreRefusedBeforeAnythingIsMade) {
  for (const std::string name :
       std::vector<std::string>{"a/b", "a\\b", "..", "x..y", ".hidden", "tab\there", "ends.", "ends ", "a:b",
        "a*b", "what?", "CON", "com1.x", "lpt9"}) {
    SCOPED_TRACE(name);
    // The log is cleared per name so each iteration sees only the two messages its own calls
    // produce.
    ui_.Clear();
    EXPECT_FALSE(CreateRack(area_, "Plant", name, ""));
    EXPECT_FALSE(CreateDatabase(area_, name, ""));
    EXPECT_EQ(Errors(), std::vector<std::string>(2, "M1120 " + name));
  }
  EXPECT_TRUE(fs::is_empty(area_));
  for (const char* name : {"Pump 3", "Compressor-A.1", "Kühlwasser", "console", "com0"}) {
    EXPECT_EQ(UnsafeNameReason(name), "") << name;
  }
}

// Names compare without case inside a database for databases, racks and stations, and across every
// station for machines. Racks and stations are separate scopes. Duplicates give M48 and the empty
// rack name gives M46.
TEST_F(NamesTest, NamesAreUniqueWithoutRegardToCaseInTheirScope) {
  ASSERT_TRUE(CreateDatabase(area_, "Plant", "first"));
  EXPECT_FALSE(CreateDatabase(area_, "PLANT", ""));
  ASSERT_TRUE(CreateRack(area_, "Plant", "Rack1", ""));
  EXPECT_FALSE(CreateRack(area_, "Plant", "rack1", ""));
  ASSERT_TRUE(CreateStation(area_, "Plant", "S1", ""));
  ASSERT_TRUE(CreateStation(area_, "Plant", "S2", ""));
  ASSERT_TRUE(CreateMachine(area_, "Plant", "S1", "Pump", ""));
  EXPECT_FALSE(CreateMachine(area_, "Plant", "S2", "pUMP", "")) << "machines across all stations";
  EXPECT_TRUE(CreateStation(area_, "Plant", "Rack1", "")) << "a station may share a rack's name";
  EXPECT_FALSE(CreateRack(area_, "Plant", "", ""));
  EXPECT_EQ(Errors(), (std::vector<std::string>{"M48", "M48", "M48", "M46"}));
}

// A 70-character name is cut to its first 63 characters for both the folder and the stored record.
TEST_F(NamesTest, LongNamesAreCutTo63CharactersForFolderAndRecord) {
  const std::string long_name(70, 'n');
  ASSERT_TRUE(CreateDatabase(area_, long_name, ""));
  EXPECT_EQ(DatabaseNames(area_), std::vector<std::string>{std::string(63, 'n')});
  const DatabaseRecord record = ReadDatabaseRecord(area_, std::string(63, 'n') + ".db");
  EXPECT_EQ(GetText(record.name), std::string(63, 'n'));
}

// Only a final ".db" suffix, matched without case, is stripped. "Plant.db.old" keeps its whole
// name. The name comes from the folder even when dbinfo.db stores another, while the description
// is read from the record, or is empty when there is none.
TEST_F(NamesTest, DatabaseNameIsTheFolderNameWithoutAFinalDb) {
  fs::create_directories(area_ + "/Bare.db");
  fs::create_directories(area_ + "/Plant.db.old");
  fs::create_directories(area_ + "/Upper.DB");
  DatabaseRecord stored{};
  SetText(stored.name, "Something else");
  SetText(stored.description, "kept");
  ASSERT_EQ(WriteDatabaseRecordFile(area_ + "/Upper.DB/dbinfo.db", stored), "");

  EXPECT_EQ(GetText(ReadDatabaseRecord(area_, "Bare.db").name), "Bare");
  EXPECT_EQ(GetText(ReadDatabaseRecord(area_, "Bare.db").description), "");
  EXPECT_EQ(GetText(ReadDatabaseRecord(area_, "Plant.db.old").name), "Plant.db.old");
  const DatabaseRecord upper = ReadDatabaseRecord(area_, "Upper.DB");
  EXPECT_EQ(GetText(upper.name), "Upper");
  EXPECT_EQ(GetText(upper.description), "kept");
}

// A new machine file is 236 bytes with settings 1, 60, 1 and 3600. Each point entry adds 12 bytes,
// so two entries make 236 + 24.
TEST_F(NamesTest, MachineFileKeepsSettingsAndPoints) {
  ASSERT_TRUE(CreateDatabase(area_, "Plant", ""));
  ASSERT_TRUE(CreateStation(area_, "Plant", "S1", ""));
  ASSERT_TRUE(CreateMachine(area_, "Plant", "S1", "Pump", "feed pump"));
  const std::string path = MachinePath(area_, "Plant", "S1", "Pump");
  EXPECT_EQ(fs::file_size(path), 236u);
  auto machine = ReadMachine(path);
  ASSERT_TRUE(machine);
  EXPECT_EQ(machine->record.setting_a, 1);
  EXPECT_EQ(machine->record.setting_b, 60);
  EXPECT_EQ(machine->record.setting_c, 1);
  EXPECT_EQ(machine->record.setting_d, 3600);
  EXPECT_EQ(machine->record.header.kind, static_cast<uint32_t>(RecordKind::kMachine));

  machine->points = {{0, 3, 1}, {4, 5, 15}};
  ASSERT_EQ(WriteMachine(path, *machine), "");
  EXPECT_EQ(fs::file_size(path), 236u + 24u);
  const auto read = ReadMachine(path);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->points.size(), 2u);
  EXPECT_EQ(read->points[1].channel, 15);

  // A count that promises more entries than the file holds is refused.
  std::vector<uint8_t> bytes = test::FileBytes(path);
  // Dropping the last byte leaves 23 of the 24 bytes the stored count of 2 entries needs.
  bytes.resize(bytes.size() - 1);
  test::WriteBytes(path, bytes);
  EXPECT_FALSE(ReadMachine(path));
  EXPECT_TRUE(ReadMachine(path + ".missing")) << "a missing file is an empty machine";
}

// Renaming to "OTHER" collides with Other without regard to case (M48). Renaming Plant to "PLANT"
// is accepted because it only changes case, and the new name then finds the database for the next
// rename.
TEST_F(NamesTest, RenamingADatabaseMovesItsFolderAndRefusesATakenName) {
  ASSERT_TRUE(CreateDatabase(area_, "Plant", ""));
  ASSERT_TRUE(CreateDatabase(area_, "Other", ""));
  EXPECT_FALSE(SaveDatabase(area_, "Plant", "OTHER", ""));
  EXPECT_EQ(Errors(), std::vector<std::string>{"M48"});
  ASSERT_TRUE(SaveDatabase(area_, "Plant", "PLANT", "renamed in case only"));
  ASSERT_TRUE(SaveDatabase(area_, "PLANT", "Works", "now"));
  EXPECT_EQ(DatabaseNames(area_), (std::vector<std::string>{"Other", "Works"}));
  EXPECT_EQ(GetText(ReadDatabaseRecord(area_, "Works.db").description), "now");
}

// In a new rack the first free slot is 3. AddBoard stores the card with all four tag kinds
// emptied, download_time 0 and slot_number set to the slot, and puts the description in the rack
// record. A second board in the same slot is refused with M178.
TEST_F(NamesTest, NewBoardTakesTheFirstFreeSlotAndEmptiesTheTags) {
  ASSERT_TRUE(CreateDatabase(area_, "Plant", ""));
  ASSERT_TRUE(CreateRack(area_, "Plant", "R1", ""));
  const std::string rack = RackPath(area_, "Plant", "R1");
  auto record = std::make_unique<RackRecord>();
  ASSERT_TRUE(ReadRackRecord(rack, *record));
  ASSERT_EQ(FirstFreeSlot(*record), 3);

  auto card = std::make_unique<CardConfig>();
  SetText(card->vib_text[2].tag, "VIB3");
  SetText(card->out_tag[7], "OUT8");
  SetText(card->dual_out_tag[1], "D2");
  SetText(card->speed_text[0].tag, "S1");
  card->download_time = 12345;
  ASSERT_TRUE(AddBoard(rack, {3, kBoardZdu4, "first card"}, *card));
  EXPECT_FALSE(AddBoard(rack, {3, kBoardZdu4, "again"}, *card));
  EXPECT_EQ(Errors(), std::vector<std::string>{"M178"});

  auto stored = std::make_unique<CardConfig>();
  ASSERT_TRUE(ReadSlotBlock(rack, 3, stored.get(), sizeof(CardConfig)));
  EXPECT_EQ(GetText(stored->vib_text[2].tag), "");
  EXPECT_EQ(GetText(stored->out_tag[7]), "");
  EXPECT_EQ(GetText(stored->dual_out_tag[1]), "");
  EXPECT_EQ(GetText(stored->speed_text[0].tag), "");
  EXPECT_EQ(stored->download_time, 0);
  EXPECT_EQ(stored->slot_number, 3);
  ASSERT_TRUE(ReadRackRecord(rack, *record));
  EXPECT_EQ(GetText(record->slots[3].description), "first card");

  // Only the in-memory record is changed: flagging slots 4 to 14 beside the stored slot 3 leaves
  // FirstFreeSlot with no answer.
  for (int slot = 4; slot <= 14; ++slot) record->slots[slot].block_flag = 1;
  EXPECT_EQ(FirstFreeSlot(*record), std::nullopt) << "slots 3 to 14 all taken";
}

// CopyCard's last argument is a level: 1 is refused with M140 and 2 copies. The copy keeps the
// card's contents but takes the target slot number 6.
TEST_F(NamesTest, CopyingACardNeedsMasterLevel) {
  ASSERT_TRUE(CreateDatabase(area_, "Plant", ""));
  ASSERT_TRUE(CreateRack(area_, "Plant", "R1", ""));
  ASSERT_TRUE(CreateRack(area_, "Plant", "R2", ""));
  const std::string from = RackPath(area_, "Plant", "R1");
  const std::string to = RackPath(area_, "Plant", "R2");
  auto card = std::make_unique<CardConfig>();
  card->vib_input[1].connected = 1;
  ASSERT_TRUE(AddBoard(from, {4, kBoardZdu4, ""}, *card));
  EXPECT_FALSE(CopyCard(from, 4, to, {6, kBoardZdu4, "copy"}, 1));
  EXPECT_EQ(Errors(), std::vector<std::string>{"M140"});
  ASSERT_TRUE(CopyCard(from, 4, to, {6, kBoardZdu4, "copy"}, 2));
  auto copied = std::make_unique<CardConfig>();
  ASSERT_TRUE(ReadSlotBlock(to, 6, copied.get(), sizeof(CardConfig)));
  EXPECT_EQ(copied->vib_input[1].connected, 1);
  EXPECT_EQ(copied->slot_number, 6);
}

// Each deletion asks first and goes ahead only on a queued yes, one answer per deletion. Deleting
// Pump removes files named after it, such as Pump.notes, but not machine Pumpe.
TEST_F(NamesTest, DeletionsNeedAYesAndRemoveWhatTheyName) {
  ASSERT_TRUE(CreateDatabase(area_, "Plant", ""));
  ASSERT_TRUE(CreateStation(area_, "Plant", "S1", ""));
  ASSERT_TRUE(CreateMachine(area_, "Plant", "S1", "Pump", ""));
  ASSERT_TRUE(CreateMachine(area_, "Plant", "S1", "Pumpe", ""));
  // A file that shares only the machine's name, not its extension, to show it goes with the
  // machine while Pumpe's files stay.
  test::WriteBytes(StationFolder(area_, "Plant", "S1") + "/Pump.notes", {1});
  ASSERT_TRUE(CreateRack(area_, "Plant", "R1", ""));

  EXPECT_FALSE(DeleteMachine(area_, "Plant", "S1", "Pump")) << "the prompt's default is no";
  ui_.QueueAnswer(Button::kYes);
  ASSERT_TRUE(DeleteMachine(area_, "Plant", "S1", "Pump"));
  EXPECT_EQ(MachineNames(area_, "Plant", "S1"), std::vector<std::string>{"Pumpe"});
  EXPECT_FALSE(fs::exists(StationFolder(area_, "Plant", "S1") + "/Pump.notes"));
  ui_.QueueAnswer(Button::kYes);
  ASSERT_TRUE(DeleteRack(area_, "Plant", "R1"));
  EXPECT_TRUE(RackNames(area_, "Plant").empty());
  ui_.QueueAnswer(Button::kYes);
  ASSERT_TRUE(DeleteDatabase(area_, "Plant"));
  EXPECT_TRUE(DatabaseNames(area_).empty());
}

// The architectural view shows a rack's ZDU-4 cards only, here slot 7 as "M56 7", with four
// children whose fourth holds twelve items. In the plant view a station with a machine starts
// expanded and an empty one does not, and a machine with setting_a 0 is marked alternate.
TEST_F(NamesTest, TreeShowsRacksWithCardsOrStationsWithMachines) {
  ASSERT_TRUE(CreateDatabase(area_, "Plant", "main plant"));
  ASSERT_TRUE(CreateRack(area_, "Plant", "R1", "hall"));
  auto card = std::make_unique<CardConfig>();
  ASSERT_TRUE(AddBoard(RackPath(area_, "Plant", "R1"), {7, kBoardZdu4, ""}, *card));
  ASSERT_TRUE(AddBoard(RackPath(area_, "Plant", "R1"), {4, kBoardChannels16, ""}, *card));
  ASSERT_TRUE(CreateStation(area_, "Plant", "S1", ""));
  ASSERT_TRUE(CreateStation(area_, "Plant", "S2", ""));
  ASSERT_TRUE(CreateMachine(area_, "Plant", "S1", "Pump", ""));
  Machine idle = *ReadMachine(MachinePath(area_, "Plant", "S1", "Pump"));
  // setting_a is the field SetStorage(false) sets to 0 in the rules tests; here it makes the
  // machine's tree item alternate.
  idle.record.setting_a = 0;
  ASSERT_EQ(WriteMachine(MachinePath(area_, "Plant", "S1", "Pump"), idle), "");

  const std::vector<TreeItem> racks = FillTree(area_, TreeView::kArchitectural);
  ASSERT_EQ(racks.size(), 1u);
  EXPECT_EQ(racks[0].description, "main plant");
  ASSERT_EQ(racks[0].children.size(), 1u);
  const TreeItem& rack = racks[0].children[0];
  EXPECT_EQ(rack.text, "R1");
  ASSERT_EQ(rack.children.size(), 1u) << "only ZDU-4 cards are shown";
  EXPECT_EQ(rack.children[0].text, "M56 7");
  ASSERT_EQ(rack.children[0].children.size(), 4u);
  const TreeItem& outputs = rack.children[0].children[3];
  EXPECT_EQ(outputs.command, 10042);
  ASSERT_EQ(outputs.children.size(), 12u);
  EXPECT_EQ(outputs.children[7].command, 10086);
  EXPECT_EQ(outputs.children[8].message, 321);
  EXPECT_EQ(outputs.children[8].message_value, 1);

  const std::vector<TreeItem> plant = FillTree(area_, TreeView::kPlant);
  ASSERT_EQ(plant[0].children.size(), 2u);
  EXPECT_TRUE(plant[0].children[0].expanded);
  EXPECT_FALSE(plant[0].children[1].expanded);
  ASSERT_EQ(plant[0].children[0].children.size(), 1u);
  EXPECT_TRUE(plant[0].children[0].children[0].alternate);
}

}  // namespace
}  // namespace rz
