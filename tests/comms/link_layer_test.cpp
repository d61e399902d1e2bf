// Layer 2: frames, CRC, acknowledgements and the frame counter, against a
// scripted line and against cardsim's faults.
#include "comms/link_layer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "support/cardsim_process.h"
#include "comms/crc.h"
#include "pty_peer.h"
#include "support/scripted_line.h"

namespace rz {
namespace {

using test::Bytes;
using test::PtyPeer;

// Bit-by-bit CRC, written apart from the byte-wise form under test.
uint16_t ReferenceCrc(const Bytes& data) {
  uint16_t crc = 0xFFFF;
  for (uint8_t byte : data) {
    crc ^= static_cast<uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) != 0 ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
  }
  return crc;
}

TEST(Crc, MatchesTheCheckValueAndTheBitwiseForm) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc16(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x29B1);
  const Bytes header{0x1B, 0xFF, 0x06, 0x00};
  EXPECT_EQ(Crc16(header.data(), header.size()), ReferenceCrc(header));
}

TEST(BuildFrame, LengthBoundsAndCrcHighByteFirst) {
  std::array<uint8_t, kL2MaxFrame> frame;
  ASSERT_EQ(BuildFrame(0xFF, 0x00, nullptr, 0, frame), 6);
  const uint16_t crc = ReferenceCrc({0x1B, 0xFF, 0x06, 0x00});
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 6),
            (Bytes{0x1B, 0xFF, 0x06, 0x00, static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)}));
  const Bytes payload(249, 0xA5);
  EXPECT_EQ(BuildFrame(0xFF, 7, payload.data(), 249, frame), 255);
  EXPECT_EQ(frame[2], 255);
  EXPECT_EQ(BuildFrame(0xFF, 7, payload.data(), 250, frame), 0);
}

// Whole frames worked out by hand with the bit-by-bit CRC over ESC, kind,
// LEN, sequence and payload, exactly as they must appear on the line.
TEST(BuildFrame, FramesByteForByte) {
  struct Case {
    uint8_t sequence;
    Bytes payload;
    Bytes line;
  };
  const std::vector<Case> cases = {
      {0x00, {}, {0x1B, 0xFF, 0x06, 0x00, 0xE4, 0xBD}},
      // The read status command as one layer 4 segment.
      {0x00, {0x00, 0x00, 0x05, 0x01, 0x00, 0x03},
       {0x1B, 0xFF, 0x0C, 0x00, 0x00, 0x00, 0x05, 0x01, 0x00, 0x03, 0xA8, 0xB7}},
      {0x05, {0x00, 0x00, 0x05, 0x01, 0x00, 0x03},
       {0x1B, 0xFF, 0x0C, 0x05, 0x00, 0x00, 0x05, 0x01, 0x00, 0x03, 0xD1, 0x10}},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, kL2MaxFrame> frame;
    const int length = BuildFrame(kPcFrameKind, c.sequence, c.payload.data(),
                                  static_cast<int>(c.payload.size()), frame);
    ASSERT_EQ(length, static_cast<int>(c.line.size()));
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + length), c.line);
  }
}

TEST(ResultText, EveryCodeHasItsText) {
  const std::vector<std::pair<int, std::string>> table = {
      {0, "Layer 2 message OK"},
      {-1, "Layer 2 message timeout"},
      {-2, "Layer 2 message receive error"},
      {-3, "Layer 2 message receiver not ready"},
      {-4, "Layer 2 message out-of-sync"},
      {-5, "Layer 2 message no acknowledge received"},
      {-6, "Layer 2 message CRC error"},
      {-999, "Layer 2 communications failure"}};
  for (const auto& [code, text] : table) EXPECT_EQ(L2ResultText(code), text) << code;
}

// L2Send against cardsim playing one fault: the code, and whether the frame
// counter moved.
struct SendCase {
  std::vector<std::string> args;
  int code;
};

// Test discovery puts the printed parameter into the test's name: the fault
// options and the expected code read better there than the struct's bytes.
void PrintTo(const SendCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << arg << ' ';
  *os << "gives " << c.code;
}

class L2SendAgainstCardsim : public testing::TestWithParam<SendCase> {};

TEST_P(L2SendAgainstCardsim, ReturnsTheCodeAndCountsOnlyAcknowledgedFrames) {
  test::CardsimProcess card(GetParam().args);
  ASSERT_TRUE(card.Ok()) << card.Error();
  ::setenv("RZ_COM1", card.DevicePath().c_str(), 1);
  test::OpenedPort port(1);
  const uint32_t before = port.state.frame_counter;
  const Bytes payload{7, 1, 2, 3};  // a stray segment: the card answers nothing
  EXPECT_EQ(L2Send(*port.line, port.state, payload.data(), static_cast<int>(payload.size())), GetParam().code);
  EXPECT_EQ(port.state.frame_counter - before, GetParam().code == 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, L2SendAgainstCardsim,
    testing::Values(SendCase{{}, 0},
                    SendCase{{"--garbage", "40"}, 0},
                    SendCase{{"--ignore", "1-2"}, 0},           // the third try gets through
                    SendCase{{"--ack-status", "1:1"}, 0},       // the second try gets through
                    SendCase{{"--ack-status", "1:1-3"}, -2},
                    SendCase{{"--ack-status", "2:1-3"}, -3},
                    SendCase{{"--ack-status", "7:1-3"}, -999},
                    SendCase{{"--data-for-ack", "1-3"}, -5},
                    SendCase{{"--stall-after", "0"}, -1}),
    [](const testing::TestParamInfo<SendCase>& info) {
      // "--ack-status 1:1-3" giving -2 reads "ack_status_1_1_3_gives_minus2".
      std::string name;
      for (const std::string& arg : info.param.args) {
        if (!name.empty()) name += '_';
        const size_t start = std::min(arg.find_first_not_of('-'), arg.size());
        for (char ch : arg.substr(start))
          name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      }
      if (name.empty()) name = "clean_line";
      const int code = info.param.code;
      return name + "_gives_" + (code < 0 ? "minus" + std::to_string(-code) : std::to_string(code));
    });

TEST(L2Send, SequenceByteIsTheCounterAndResendsAreUnchanged) {
  PtyPeer peer(2);
  test::OpenedPort port(2);
  const uint32_t start = port.state.frame_counter;
  std::vector<Bytes> frames;
  // 300 frames cross the wrap of the low byte; the first is refused once.
  peer.Run([&frames](PtyPeer& p) {
    for (int i = 0; i < 301; ++i) {
      frames.push_back(p.ReadFrame());
      p.Ack(i == 0 ? 1 : 0);
    }
  });
  const uint8_t byte = 0x42;
  for (int i = 0; i < 300; ++i) ASSERT_EQ(L2Send(*port.line, port.state, &byte, 1), 0) << i;
  peer.Join();
  ASSERT_EQ(frames.size(), 301u);
  EXPECT_EQ(frames[0], frames[1]);  // the refused frame went again unchanged
  for (size_t i = 1; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].size(), 7u);
    EXPECT_EQ(frames[i][3], static_cast<uint8_t>(start + i - 1)) << i;
  }
  EXPECT_EQ(port.state.frame_counter - start, 300u);
}

// Bytes left on the line by an earlier exchange are drained before the
// frame goes out: a stale "accepted" acknowledgement must not stand in for
// the card's answer to this frame.
TEST(L2Send, DrainsTheLineBeforeSending) {
  PtyPeer peer(2);
  test::OpenedPort port(2);
  peer.Write({0x1B, 0x00, 0x00, 0x1B, 0x01, 0x07});
  {
    // The pseudo-terminal hands written bytes over asynchronously: wait on a
    // second descriptor of the same line until they are there to be drained.
    const int fd = ::open(std::getenv("RZ_COM2"), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    pollfd pfd{fd, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, 2000);
    ::close(fd);
    ASSERT_EQ(ready, 1);
  }
  std::vector<Bytes> frames;
  peer.Run([&frames](PtyPeer& p) {
    for (int i = 0; i < 3; ++i) {
      frames.push_back(p.ReadFrame());
      p.Ack(kAckNotReady);
    }
  });
  const uint32_t before = port.state.frame_counter;
  const uint8_t byte = 0x42;
  EXPECT_EQ(L2Send(*port.line, port.state, &byte, 1), kL2NotReady);
  peer.Join();
  ASSERT_EQ(frames.size(), 3u);
  for (const Bytes& frame : frames) EXPECT_EQ(frame.size(), 7u);
  EXPECT_EQ(port.state.frame_counter, before);
}

// L2Recv against scripted card frames: the code, the acknowledgement sent
// back, and the payload.
struct RecvCase {
  const char* name;
  Bytes line;            // what the card sends
  int code;
  Bytes ack;             // what the program answers, empty for nothing
  int length;
};

TEST(L2Recv, ChecksAcknowledgesAndCopies) {
  Bytes bad_crc = PtyPeer::Frame({1, 2, 3});
  bad_crc.back() ^= 0x01;
  Bytes short_frame = {0x1B, 0x01, 0x05, 0x00, 0x00};  // LEN 5: no room for a CRC
  const std::vector<RecvCase> cases = {
      {"good", PtyPeer::Frame({9, 8, 7}), 0, {0x1B, 0, 0}, 3},
      {"garbage before", [] { Bytes b{0x00, 0x55, 0xFF}; auto f = PtyPeer::Frame({4}); b.insert(b.end(), f.begin(), f.end()); return b; }(), 0, {0x1B, 0, 0}, 1},
      {"empty payload", PtyPeer::Frame({}), 0, {0x1B, 0, 0}, 0},
      {"CRC error", bad_crc, -6, {0x1B, 0, 1}, 0},
      {"too short", short_frame, -6, {0x1B, 0, 1}, 0},
      {"ack instead of data", {0x1B, 0x00, 0x00}, -4, {}, 0},
      {"LEN 4", {0x1B, 0x01, 0x04, 0x00}, -1, {}, 0},
      {"silent", {}, -1, {}, 0},
  };
  for (const RecvCase& c : cases) {
    SCOPED_TRACE(c.name);
    PtyPeer peer(3);
    test::OpenedPort port(3);
    Bytes ack;
    peer.Run([&](PtyPeer& p) {
      p.Write(c.line);
      if (!c.ack.empty()) ack = p.ReadFrame();
    });
    L2Payload payload{};
    int length = -7;
    EXPECT_EQ(L2Recv(*port.line, port.state, payload, length, 50), c.code);
    peer.Join();
    EXPECT_EQ(ack, c.ack);
    EXPECT_EQ(length, c.length);
    if (c.code == 0) {
      EXPECT_TRUE(std::equal(payload.begin(), payload.begin() + length, c.line.end() - 2 - length));
    }
  }
}

// An acknowledgement that cannot be written is a failure of the receive,
// whether the frame was good or not: the card repeats the frame, and the
// caller must not take this one for received.
TEST(L2Recv, AFailedAcknowledgementWriteIsAFailure) {
  Bytes bad_crc = test::CardFrame({1, 2, 3});
  bad_crc.back() ^= 0x01;
  for (const Bytes& frame : {test::CardFrame({9, 8, 7}), bad_crc}) {
    test::ScriptedLine line;
    line.Deliver(frame);
    line.FailWritesFrom(0);
    LinkState state;
    L2Payload payload{};
    int length = -7;
    EXPECT_EQ(L2Recv(line, state, payload, length, 50), kL2Failure);
    EXPECT_EQ(length, 0);
  }
}

}  // namespace
}  // namespace rz
