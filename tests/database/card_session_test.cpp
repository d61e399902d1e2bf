// The card being edited: reading it from its slot, the leaving check with
// its three answers, storing, import and export, and the names of its points.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "base/fixed_text.h"
#include "cardcfg/cfg_file.h"
#include "database/card_session.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/plant_fixture.h"
#include "database/point_names.h"
#include "database/rack_file.h"
#include "database/record_files.h"

namespace rz {
namespace {

// A card whose bytes tell it apart from any other: its slot and a tag.
std::unique_ptr<CardConfig> Card(int slot, const char* tag) {
  // Zeroes the whole struct, padding included, so two cards built alike compare equal byte for
  // byte in Bytes().
  auto card = std::make_unique<CardConfig>();
  std::memset(card.get(), 0, sizeof(CardConfig));
  card->slot_number = slot;
  SetText(card->out_tag[0], tag);
  return card;
}

// Copies the object's raw bytes, so a configuration can be compared with the bytes stored in a
// slot block.
std::vector<uint8_t> Bytes(const CardConfig& config) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&config);
  return std::vector<uint8_t>(bytes, bytes + sizeof(CardConfig));
}

// The first bytes of the block of `index` (0-based among the flagged slots).
std::vector<uint8_t> BlockStart(const std::string& path, int index) {
  // A block shorter than a CardConfig yields an empty vector, so the callers' size and equality
  // checks fail instead of reading past the block.
  const std::vector<uint8_t> block = test::BlockAt(test::FileBytes(path), index);
  if (block.size() < sizeof(CardConfig)) return {};
  return std::vector<uint8_t>(block.begin(), block.begin() + sizeof(CardConfig));
}

// Each test starts with database Plant holding rack R1, with cards in slots 3 and 7. Among the
// flagged slots, slot 3 is block 0 and slot 7 is block 1.
class CardSessionTest : public test::PlantTest {
 protected:
  void SetUp() override {
    PlantTest::SetUp();
    ASSERT_TRUE(CreateDatabase(area_, "Plant", ""));
    ASSERT_TRUE(CreateRack(area_, "Plant", "R1", ""));
    rack_ = RackPath(area_, "Plant", "R1");
    Put(3, *Card(3, "A3"));
    Put(7, *Card(7, "A7"));
  }
  // Writes the config as the slot's block with a SlotEntry of the given board kind. Passing
  // kBoardChannels16 makes a slot that the session must refuse.
  void Put(int slot, const CardConfig& config, int32_t board_kind = kBoardZdu4) {
    SlotEntry entry{};
    entry.board_kind = board_kind;
    ASSERT_TRUE(WriteSlotBlock(rack_, slot, &config, sizeof config, &entry));
  }
  std::string rack_;
};

// RackName comes out as "R1" for the rack's path, and a freshly opened card is not marked changed.
TEST_F(CardSessionTest, OpenReadsTheSlotsConfiguration) {
  CardSession session;
  ASSERT_TRUE(session.Open(rack_, 7));
  EXPECT_EQ(session.Slot(), 7);
  EXPECT_EQ(session.RackName(), "R1");
  EXPECT_EQ(GetText(session.Config().out_tag[0]), "A7");
  EXPECT_FALSE(session.Changed());
  EXPECT_TRUE(Errors().empty());
}

// Each refused Open shows exactly one message: M96 when the rack file is missing, otherwise
// kTextCardItemNotFound. It leaves the open slot 3 and its unsaved edit in place.
TEST_F(CardSessionTest, OpenRefusesWhatIsNoCardAndKeepsTheOpenOne) {
  Put(9, *Card(9, "B9"), kBoardChannels16);
  struct Case {
    const char* name;
    std::string path;
    int slot;
    std::string message;
  };
  const Case cases[] = {
      {"slot without a block", rack_, 5, kTextCardItemNotFound},
      {"board of the other kind", rack_, 9, kTextCardItemNotFound},
      {"no slot number", rack_, 21, kTextCardItemNotFound},
      {"no rack file", RackPath(area_, "Plant", "R2"), 3, "M96"},
  };
  CardSession session;
  ASSERT_TRUE(session.Open(rack_, 3));
  // An unsaved edit that each refused Open must not discard.
  session.Config().download_time = 77;  // an edit in progress
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    EXPECT_FALSE(session.Open(c.path, c.slot));
    EXPECT_EQ(Errors(), std::vector<std::string>{c.message});
    EXPECT_EQ(session.Slot(), 3);
    EXPECT_EQ(session.Config().download_time, 77);
  }
}

// An unchanged card leaves without a prompt. With a change, Yes stores it, No drops the edit back
// to A3 and leaves, and Cancel stays with the edit. Only Cancel keeps Changed() true.
TEST_F(CardSessionTest, LeavingAsksOnlyAboutChangesAndDoesWhatTheAnswerSays) {
  struct Case {
    const char* name;
    bool change;
    Button answer;
    bool leaves;
    bool prompted;
    bool written;    // the slot block holds the change afterwards
    bool kept_edit;  // the configuration still holds the change
  };
  const Case cases[] = {
      {"unchanged", false, Button::kYes, true, false, false, false},
      {"yes", true, Button::kYes, true, true, true, true},
      {"no", true, Button::kNo, true, true, false, false},
      {"cancel", true, Button::kCancel, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewrites slot 3, so the edit stored by the "yes" case does not leak into the next case.
    Put(3, *Card(3, "A3"));
    // Snapshot of slot 7's block, to prove that writing slot 3 does not shift or alter its
    // neighbour.
    const std::vector<uint8_t> slot7 = BlockStart(rack_, 1);
    CardSession session;
    ASSERT_TRUE(session.Open(rack_, 3));
    if (c.change) SetText(session.Config().out_tag[0], "EDITED");
    ui_.Clear();
    // An answer is queued only when a prompt is expected, and one window is then counted.
    if (c.prompted) ui_.QueueAnswer(c.answer);

    EXPECT_EQ(session.Leave(), c.leaves);
    EXPECT_EQ(ui_.Windows().size(), c.prompted ? 1u : 0u);
    const std::vector<uint8_t> block = BlockStart(rack_, 0);
    ASSERT_EQ(block.size(), sizeof(CardConfig));
    CardConfig on_file;
    std::memcpy(&on_file, block.data(), sizeof on_file);
    EXPECT_EQ(GetText(on_file.out_tag[0]), c.written ? "EDITED" : "A3");
    EXPECT_EQ(GetText(session.Config().out_tag[0]), c.kept_edit ? "EDITED" : "A3");
    // True only when the edit was kept but not written, which in this table is the Cancel case.
    EXPECT_EQ(session.Changed(), c.change && !c.written && c.kept_edit);
    EXPECT_EQ(BlockStart(rack_, 1), slot7);  // the neighbour never moves
  }
}

// With the rack file removed, the store behind "yes" fails. Leave returns false, keeps the edit
// and the changed flag, and shows one error that starts with "M94" and a line break.
TEST_F(CardSessionTest, AFailedStoreKeepsTheCardSelectedAndTheEdit) {
  CardSession session;
  ASSERT_TRUE(session.Open(rack_, 3));
  SetText(session.Config().out_tag[0], "EDITED");
  std::filesystem::remove(rack_);
  ui_.QueueAnswer(Button::kYes);
  EXPECT_FALSE(session.Leave());
  EXPECT_EQ(GetText(session.Config().out_tag[0]), "EDITED");
  EXPECT_TRUE(session.Changed());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].substr(0, 4), "M94\n");  // with the system's reason after it
}

// Store overwrites the existing block: the file size is unchanged, slot 7's block equals the
// session's bytes, and slot 3's block still equals a fresh Card(3, "A3").
TEST_F(CardSessionTest, StoreRewritesTheBlockInPlace) {
  const auto size = std::filesystem::file_size(rack_);
  CardSession session;
  ASSERT_TRUE(session.Open(rack_, 7));
  session.Config().download_time = 1234;
  ASSERT_TRUE(session.Store());
  EXPECT_FALSE(session.Changed());
  EXPECT_EQ(std::filesystem::file_size(rack_), size);
  EXPECT_EQ(BlockStart(rack_, 1), Bytes(session.Config()));
  EXPECT_EQ(BlockStart(rack_, 0), Bytes(*Card(3, "A3")));
}

// With no card open, Leave has nothing to ask and returns true, while Store returns false. Each
// call shows kTextCardItemNotFound once.
TEST_F(CardSessionTest, WithoutAnOpenCardTheConsistencyErrorIsShown) {
  CardSession session;
  EXPECT_TRUE(session.Leave());
  EXPECT_FALSE(session.Store());
  EXPECT_EQ(Errors(), (std::vector<std::string>{kTextCardItemNotFound, kTextCardItemNotFound}));
}

// Import keeps the file's input settings but clears the output tags, the vibration tags and the
// download time. It takes the session's slot 3 over the file's slot 12 and marks the card changed.
TEST_F(CardSessionTest, ImportTakesTheFileAsANewBoardGetsIt) {
  auto source = Card(12, "FROMFILE");
  SetText(source->vib_text[1].tag, "VIBTAG");
  source->download_time = 999;
  source->vib_input[2].connected = 1;
  const std::string file = dir_.File("source.cfg");
  ASSERT_TRUE(SaveConfig(file, *source));

  CardSession session;
  ASSERT_TRUE(session.Open(rack_, 3));
  ASSERT_TRUE(session.Import(file));
  const CardConfig& card = session.Config();
  EXPECT_EQ(card.vib_input[2].connected, 1);
  EXPECT_EQ(GetText(card.out_tag[0]), "");
  EXPECT_EQ(GetText(card.vib_text[1].tag), "");
  EXPECT_EQ(card.download_time, 0);
  EXPECT_EQ(card.slot_number, 3);
  EXPECT_TRUE(session.Changed());

  // A file that cannot be loaded leaves the card as it was.
  const std::vector<uint8_t> before = Bytes(card);
  // A file that cannot be loaded returns false and leaves every byte of the card as it was.
  EXPECT_FALSE(session.Import(dir_.File("missing.cfg")));
  EXPECT_EQ(Bytes(session.Config()), before);
}

// Export is given "copy" and the card is loaded back from "copy.cfg". Exporting does not mark the
// session changed.
TEST_F(CardSessionTest, ExportWritesTheCardWithoutChangingIt) {
  CardSession session;
  ASSERT_TRUE(session.Open(rack_, 7));
  ASSERT_TRUE(session.Export(dir_.File("copy")));
  EXPECT_FALSE(session.Changed());
  auto loaded = Card(0, "");
  ASSERT_TRUE(LoadConfig(dir_.File("copy.cfg"), *loaded));
  EXPECT_EQ(GetText(loaded->out_tag[0]), "A7");
  EXPECT_EQ(loaded->slot_number, 7);
}

// Point names: a card with input 1 and speed input 2 in use; a machine of
// the rack claims input 1 and speed input 2 of slot 3, a machine of another
// rack claims the same slot's input 1 and must not count.
class PointNamesTest : public CardSessionTest {
 protected:
  // The R9 machine claims the same slot and input as Pump, but it belongs to another rack.
  void SetUp() override {
    CardSessionTest::SetUp();
    ASSERT_TRUE(CreateStation(area_, "Plant", "North", ""));
    Claim("North", "Pump", "R1", {{0, 3, 0}, {1, 3, 1}});
    Claim("North", "Fan", "R9", {{0, 3, 0}});
  }
  // Creates the machine, points its record at the given rack and replaces its point list.
  // WriteMachine returns an empty string on success.
  void Claim(const std::string& station, const std::string& name, const char* rack,
             std::vector<MachinePointEntry> points) {
    ASSERT_TRUE(CreateMachine(area_, "Plant", station, name, ""));
    const std::string path = MachinePath(area_, "Plant", station, name);
    auto machine = ReadMachine(path);
    ASSERT_TRUE(machine);
    SetText(machine->record.rack_name, rack);
    machine->points = std::move(points);
    ASSERT_EQ(WriteMachine(path, *machine), "");
  }
};

// The card yields 12 rows: eight channel outputs, two channel pairs and two speed inputs. A tag on
// an unused output, or on an output whose input is not connected, gets no station or machine.
// SPARE still shows its tag, while OUT21 is unclaimed.
TEST_F(PointNamesTest, RowsShowTagsWithTheMachineThatClaimsTheirPoint) {
  auto card = Card(3, "");
  card->vib_input[0].connected = 1;
  // Clears the first processing entry before its fields are set.
  card->vib_proc[0] = {};
  card->vib_proc[0].kind = 1;
  card->vib_proc[0].out[0].used = 1;
  SetText(card->out_tag[0], "OUT11");
  SetText(card->out_tag[1], "SPARE");  // output 2 is not in use: no point
  card->vib_proc[1].kind = 1;
  card->vib_proc[1].input = 1;         // input 2 is not connected: no point
  card->vib_proc[1].out[0].used = 1;
  SetText(card->out_tag[2], "OUT21");
  card->dual_proc[0].kind = 3;
  card->dual_proc[0].out[0].used = 1;
  SetText(card->dual_out_tag[0], "DUAL12");
  card->speed_input[1].source = 1;
  SetText(card->speed_text[1].tag, "SPD2");

  // The same card in slot 4 of R1 matches no claim, because both machines claim slot 3.
  const auto rows = CardPointNames(area_, "Plant", "R1", 3, *card);
  ASSERT_EQ(rows.size(), 12u);
  struct Expected {
    size_t row;
    const char* physical;
    const char* point;
    const char* station;
    const char* machine;
  };
  const Expected expected[] = {
      {0, "Channel 1 Output 1", "OUT11", "North", "Pump"},
      {1, "Channel 1 Output 2", "SPARE", kNoPointName, kNoPointName},
      {2, "Channel 2 Output 1", "OUT21", kNoPointName, kNoPointName},
      {7, "Channel 4 Output 2", kNoPointName, kNoPointName, kNoPointName},
      {8, "Channels 1 and 2", "DUAL12", "North", "Pump"},
      {9, "Channels 3 and 4", kNoPointName, kNoPointName, kNoPointName},
      {10, "Speed Input 1", kNoPointName, kNoPointName, kNoPointName},
      {11, "Speed Input 2", "SPD2", "North", "Pump"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.row);
    EXPECT_EQ(rows[e.row].physical, e.physical);
    EXPECT_EQ(rows[e.row].point, e.point);
    EXPECT_EQ(rows[e.row].station, e.station);
    EXPECT_EQ(rows[e.row].machine, e.machine);
  }
  // The same card in another slot is claimed by nobody.
  EXPECT_EQ(CardPointNames(area_, "Plant", "R1", 4, *card)[0].station, kNoPointName);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace rz
