// Layer 6: the command set over cardsim, the write status word, and the
// local simulation behind port 0.
#include "comms/card_commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "support/cardsim_process.h"
#include "comms/serial_route.h"
#include "platform/serial_port.h"
#include "pty_peer.h"

namespace rz {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(DecodeWriteStatus, TakesBitsEightToEleven) {
  const std::vector<std::pair<uint16_t, int>> table = {
      {0x0000, 0}, {0x00FF, 0}, {0xF0FF, 0}, {0x0100, -20}, {0x0200, -21},
      {0x0300, -25}, {0x0F00, -25}, {0xF1FF, -20}};
  for (const auto& [word, code] : table) EXPECT_EQ(DecodeWriteStatus(word), code) << std::hex << word;
  EXPECT_EQ(L6ResultText(-21), "Layer 6 - write error (invalid data)");
}

TEST(L6ResultText, EveryWriteStatusCodeHasItsText) {
  const std::vector<std::pair<int, std::string>> table = {
      {0, "message OK"},
      {-20, "Layer 6 - write error (invalid command)"},
      {-21, "Layer 6 - write error (invalid data)"},
      {-25, "Layer 6 - write error"},
      {-10, "Layer 4 buffer too small"},
      {-6, "Layer 2 message CRC error"}};
  for (const auto& [code, text] : table) EXPECT_EQ(L6ResultText(code), text) << code;
}

// The body of the one message the program sends, taken from its segments.
test::Bytes ReceiveBody(test::PtyPeer& peer) {
  test::Bytes frame = peer.ReadFrame();
  peer.Ack();
  if (frame.size() < 10) return {};
  const int body = ((frame[5] << 8) | frame[6]) - 3;
  const int count = frame[7];
  test::Bytes joined(frame.begin() + 8, frame.end() - 2);
  for (int i = 1; i < count; ++i) {
    frame = peer.ReadFrame();
    peer.Ack();
    if (frame.size() < 7) return {};
    joined.insert(joined.end(), frame.begin() + 5, frame.end() - 2);
  }
  return static_cast<int>(joined.size()) == body ? joined : test::Bytes{};
}

// The card's answer as one segment, acknowledged by the program.
void SendAnswer(test::PtyPeer& peer, const test::Bytes& body) {
  test::Bytes segment{0, static_cast<uint8_t>((body.size() + 3) >> 8),
                      static_cast<uint8_t>(body.size() + 3), 1};
  segment.insert(segment.end(), body.begin(), body.end());
  peer.Write(test::PtyPeer::Frame(segment));
  peer.ReadFrame();
}

// What each write command puts on the line, every word big-endian (the
// address of a memory write as one 32-bit value, its data bytes as they
// are), and the code its status word gives.
TEST(CardWrite, MessageBytesOnTheLine) {
  struct Case {
    const char* name;
    uint16_t operation;
    Bytes message;  // host order, the first word reserved for the code
    Bytes body;     // what the card receives
    Bytes status;   // the card's status word as sent
    int code;
  };
  const uint32_t address = 0x12345678;
  const uint16_t length = 3;
  Bytes memory(8);
  std::memcpy(&memory[2], &address, 4);
  std::memcpy(&memory[6], &length, 2);
  memory.insert(memory.end(), {0x01, 0x02, 0x03});
  const uint16_t words[3] = {0xFFFF, 0xABCD, 0x0338};
  Bytes download(sizeof words);
  std::memcpy(download.data(), words, sizeof words);
  const std::vector<Case> cases = {
      {"write memory", kOpWriteMemory, memory,
       {0x00, 0x15, 0x12, 0x34, 0x56, 0x78, 0x00, 0x03, 0x01, 0x02, 0x03}, {0x00, 0x00}, 0},
      {"download", kOpDownload, download, {0x00, 0x10, 0xAB, 0xCD, 0x03, 0x38}, {0x02, 0x00}, -21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::PtyPeer peer(2);
    Bytes body;
    peer.Run([&](test::PtyPeer& p) {
      body = ReceiveBody(p);
      SendAnswer(p, c.status);
    });
    EXPECT_EQ(CardLink(2).Write(c.operation, c.message), c.code);
    peer.Join();
    EXPECT_EQ(body, c.body);
  }
}

// A read sends its request big-endian and turns the answer into host-order
// words; a memory read converts only its status word.
TEST(CardRead, RequestAndAnswerOnTheLine) {
  struct Case {
    const char* name;
    uint16_t operation;
    MemoryRequest memory;
    Bytes request;  // what the card receives
    Bytes answer;   // what the card sends back
    std::vector<uint8_t> host;  // the answer as the caller gets it (little-endian host)
  };
  const std::vector<Case> cases = {
      {"status", kOpReadStatus, {}, {0x00, 0x03}, {0x00, 0x00, 0x80, 0x03}, {0x00, 0x00, 0x03, 0x80}},
      {"memory", kOpReadMemory, {0x0A0B0C0D, 4}, {0x00, 0x05, 0x0A, 0x0B, 0x0C, 0x0D, 0x00, 0x04},
       {0x02, 0x00, 0xA1, 0xB2, 0xC3, 0xD4}, {0x00, 0x02, 0xA1, 0xB2, 0xC3, 0xD4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::PtyPeer peer(2);
    Bytes request;
    peer.Run([&](test::PtyPeer& p) {
      request = ReceiveBody(p);
      SendAnswer(p, c.answer);
    });
    Bytes answer(c.answer.size(), 0xEE);
    EXPECT_EQ(CardLink(2).Read(c.operation, answer, c.memory), 0);
    peer.Join();
    EXPECT_EQ(request, c.request);
    uint16_t first = 0;
    std::memcpy(&first, answer.data(), 2);
    EXPECT_EQ(first, (c.answer[0] << 8) | c.answer[1]);
    if (std::endian::native == std::endian::little) EXPECT_EQ(answer, c.host);
  }
}

// A download message in host order: code word, image block, then a word
// list whose first item holds `item` words.
Words DownloadMessage(int item, int extra_words) {
  Words message(kWordListOffset / 2 + 1 + static_cast<size_t>(item + extra_words));
  message[0] = kOpDownload;
  for (size_t i = 1; i < kWordListOffset / 2; ++i) message[i] = static_cast<uint16_t>(i * 7 + 0x8000);
  message[kWordListOffset / 2] = static_cast<uint16_t>(item);
  for (size_t i = kWordListOffset / 2 + 1; i < message.size(); ++i) message[i] = static_cast<uint16_t>(0xF000 + i);
  return message;
}

TEST(Simulation, DownloadThenUploadReturnsTheBlockAndTheList) {
  SerialRoute route(0);
  const Words message = DownloadMessage(824, 12);
  ASSERT_EQ(route.Download(message), 0);
  const SimulationStore& store = route.Link().Simulation();
  ASSERT_EQ(store.list.size(), 825u);
  EXPECT_EQ(store.list[0], 824);
  EXPECT_EQ(store.list[1], static_cast<int16_t>(message[kWordListOffset / 2 + 1]));

  Words answer;
  ASSERT_EQ(route.Upload(answer), 0);
  ASSERT_EQ(answer.size(), kUploadAnswerWords);
  EXPECT_EQ(answer[0], 0);
  // Image words and the first list item come back; the rest stays zero.
  EXPECT_TRUE(std::equal(message.begin() + 1, message.begin() + 1 + 772 + 825, answer.begin() + 1));
  EXPECT_TRUE(std::all_of(answer.begin() + 773 + 825, answer.end(), [](uint16_t w) { return w == 0; }));
}

TEST(Simulation, IdentificationAndMemoryHaveFixedAnswers) {
  SerialRoute route(0);
  Words ident;
  ASSERT_EQ(route.ReadIdentification(ident), 0);
  EXPECT_EQ(ident, (Words{0, 65, 66, 67, 68, 69, 70, 0, 111, 222, 333, 555, 666, 777, 888, 0x2200}));

  Bytes answer(2 + 300, 0xEE);
  ASSERT_EQ(route.Link().Read(kOpReadMemory, answer, {0x1000, 300}), 0);
  for (size_t i = 0; i < 300; ++i) ASSERT_EQ(answer[2 + i], static_cast<uint8_t>(i));
  // A length beyond the answer buffer fills only the buffer.
  Bytes small(10, 0xEE);
  ASSERT_EQ(route.Link().Read(kOpReadMemory, small, {0, 16000}), 0);
  EXPECT_EQ(small[9], 7);
}

TEST(Simulation, AShortDownloadMessageStoresWhatItHolds) {
  Words message = DownloadMessage(824, 0);
  message.resize(kWordListOffset / 2 + 1 + 10);  // the item claims 824 words but brings 10
  SerialRoute route(0);
  ASSERT_EQ(route.Download(message), 0);
  EXPECT_EQ(route.Link().Simulation().list.size(), 11u);
}

// Layer 6 over cardsim on port 4.
class OverCardsim : public testing::Test {
 protected:
  void Start(const std::vector<std::string>& args = {}) {
    card_ = std::make_unique<test::CardsimProcess>(args);
    ASSERT_TRUE(card_->Ok()) << card_->Error();
    ::setenv("RZ_COM4", card_->DevicePath().c_str(), 1);
  }
  std::unique_ptr<test::CardsimProcess> card_;
  SerialRoute route_{4};
};

TEST_F(OverCardsim, DownloadThenUploadReturnsTheSameWords) {
  Start();
  Words message = DownloadMessage(824, 40);
  message[1376 / 2] = 2;  // the card's slot
  ASSERT_EQ(route_.Download(message), 0);
  Words answer;
  ASSERT_EQ(route_.Upload(answer), 0);
  ASSERT_EQ(answer.size(), kUploadAnswerWords);
  EXPECT_EQ(answer[0], 0);
  EXPECT_TRUE(std::equal(message.begin() + 1, message.begin() + 1 + 772 + 825, answer.begin() + 1));
  EXPECT_TRUE(std::all_of(answer.begin() + 773 + 825, answer.end(), [](uint16_t w) { return w == 0; }));
}

TEST_F(OverCardsim, IdentificationCarriesTheCardsSettings) {
  Start({"--serial", "QX7781", "--hardware-pn", "1-22-333-4", "--juc-type", "1", "--slot", "5",
         "--slot-assignment", "6"});
  Words ident;
  ASSERT_EQ(route_.ReadIdentification(ident), 0);
  EXPECT_EQ(ident, (Words{0, 'Q', 'X', '7', '7', '8', '1', 1, 22, 333, 4, 500, 600, 700, 800, 0x6510}));
}

TEST_F(OverCardsim, MemoryWrittenIsReadBack) {
  Start();
  Bytes message(8 + 500);
  const uint32_t address = 0x2000;
  const uint16_t length = 500;
  std::memcpy(&message[2], &address, 4);
  std::memcpy(&message[6], &length, 2);
  for (size_t i = 0; i < 500; ++i) message[8 + i] = static_cast<uint8_t>(255 - i);
  ASSERT_EQ(route_.Link().Write(kOpWriteMemory, message), 0);
  Bytes answer(2 + 500);
  ASSERT_EQ(route_.Link().Read(kOpReadMemory, answer, {address, length}), 0);
  EXPECT_EQ(Bytes(answer.begin() + 2, answer.end()), Bytes(message.begin() + 8, message.end()));
  // Out of the card's memory: refused as invalid data.
  const uint32_t beyond = 0xFFFF0;
  std::memcpy(&message[2], &beyond, 4);
  EXPECT_EQ(route_.Link().Write(kOpWriteMemory, message), -21);
}

// Every failure a card or its line can produce, as CardRead and CardWrite
// report it.
struct FaultCase {
  const char* name;
  std::vector<std::string> args;
  uint16_t operation;
  int answer_size;
  int code;
};

// Test discovery puts the printed parameter into the test's name: the fault
// options and the expected code read better there than the struct's bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << arg << ' ';
  *os << "gives " << c.code;
}

class CardFaults : public OverCardsim, public testing::WithParamInterface<FaultCase> {};

TEST_P(CardFaults, ReachTheCallerAsTheirCode) {
  const FaultCase& c = GetParam();
  Start(c.args);
  route_.Link().SetAnswerTimeout(300);
  int code;
  if (c.operation == kOpDownload || c.operation == kOpCardCommand22) {
    Words message = c.operation == kOpDownload ? DownloadMessage(824, 0) : Words{0};
    code = route_.Link().Write(c.operation, std::span(reinterpret_cast<const uint8_t*>(message.data()), message.size() * 2));
  } else {
    Bytes answer(static_cast<size_t>(c.answer_size));
    code = route_.Link().Read(c.operation, answer);
  }
  EXPECT_EQ(code, c.code);
  // The exchange let the port go, whatever its outcome.
  std::string error;
  EXPECT_TRUE(SerialPort::Open(4, error)) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CardFaults,
    testing::Values(
        FaultCase{"status", {}, kOpReadStatus, 46, 0},
        FaultCase{"command 22", {}, kOpCardCommand22, 0, 0},
        FaultCase{"silent card", {"--stall-after", "0"}, kOpReadStatus, 46, -1},
        FaultCase{"no answer after the command", {"--stall-after", "1"}, kOpReadStatus, 46, -1},
        FaultCase{"receive error", {"--ack-status", "1:1-"}, kOpReadStatus, 46, -2},
        FaultCase{"not ready", {"--ack-status", "2:1-"}, kOpReadStatus, 46, -3},
        FaultCase{"no acknowledge", {"--data-for-ack", "1-"}, kOpReadStatus, 46, -5},
        FaultCase{"CRC error", {"--corrupt-crc", "1"}, kOpReadStatus, 46, -6},
        FaultCase{"buffer too small", {}, kOpReadStatus, 20, -10},
        FaultCase{"answer shorter than asked", {}, kOpReadStatus, 48, -11},
        FaultCase{"segment out of order", {"--out-of-order"}, kOpUpload, 3594, -11},
        FaultCase{"invalid command", {"--write-status", "0x0100"}, kOpDownload, 0, -20},
        FaultCase{"invalid data", {"--write-status", "0x0200"}, kOpDownload, 0, -21},
        FaultCase{"write error", {"--write-status", "0x0F00"}, kOpDownload, 0, -25},
        FaultCase{"status with other bits", {"--write-status", "0xF0FF"}, kOpDownload, 0, 0}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(CardRead, APortThatCannotOpenFails) {
  ::setenv("RZ_COM3", "/nonexistent/tty", 1);
  Bytes answer(46);
  EXPECT_EQ(CardLink(3).Read(kOpReadStatus, answer), -999);
  EXPECT_EQ(CardLink(5).Read(kOpReadStatus, answer), -999);
}

}  // namespace
}  // namespace rz
