// Layer 4: cutting messages into segments and joining them again.
#include "comms/transport.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "comms/link_layer.h"
#include "pty_peer.h"
#include "support/scripted_line.h"

namespace rz {
namespace {

using test::Bytes;
using test::PtyPeer;

Bytes Body(int length) {
  Bytes body(static_cast<size_t>(length));
  std::iota(body.begin(), body.end(), uint8_t{1});
  return body;
}

// Payload of a captured PC frame.
Bytes PayloadOf(const Bytes& frame) { return Bytes(frame.begin() + 4, frame.end() - 2); }

struct SegmentCase {
  int body;
  std::vector<int> payload_sizes;  // of each frame on the line
};

TEST(L4Send, CutsTheBodyIntoSegments) {
  const std::vector<SegmentCase> cases = {
      {0, {4}}, {2, {6}}, {245, {249}}, {246, {249, 2}}, {493, {249, 249, 1}}, {494, {249, 249, 2}}};
  for (const SegmentCase& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(SegmentCount(c.body), static_cast<int>(c.payload_sizes.size()));
    PtyPeer peer(1);
    test::OpenedPort port(1);
    std::vector<Bytes> frames;
    peer.Run([&](PtyPeer& p) {
      for (size_t i = 0; i < c.payload_sizes.size(); ++i) {
        frames.push_back(p.ReadFrame());
        p.Ack();
      }
    });
    const Bytes body = Body(c.body);
    EXPECT_EQ(L4Send(*port.line, port.state, body.data(), c.body), 0);
    peer.Join();
    ASSERT_EQ(frames.size(), c.payload_sizes.size());
    Bytes joined;
    for (size_t i = 0; i < frames.size(); ++i) {
      const Bytes payload = PayloadOf(frames[i]);
      ASSERT_EQ(static_cast<int>(payload.size()), c.payload_sizes[i]) << "segment " << i;
      EXPECT_EQ(payload[0], i);
      joined.insert(joined.end(), payload.begin() + (i == 0 ? 4 : 1), payload.end());
    }
    const Bytes first = PayloadOf(frames[0]);
    EXPECT_EQ((first[1] << 8) | first[2], c.body + 3);
    EXPECT_EQ(first[3], c.payload_sizes.size());
    EXPECT_EQ(joined, body);
  }
}

TEST(L4Send, TwoByteCommandIsOneFrameOfLength12) {
  PtyPeer peer(1);
  test::OpenedPort port(1);
  Bytes frame;
  peer.Run([&](PtyPeer& p) {
    frame = p.ReadFrame();
    p.Ack();
  });
  const uint8_t command[2] = {0x00, 0x03};
  EXPECT_EQ(L4Send(*port.line, port.state, command, 2), 0);
  peer.Join();
  ASSERT_EQ(frame.size(), 12u);
  EXPECT_EQ(frame[2], 12);
  EXPECT_EQ(PayloadOf(frame), (Bytes{0, 0, 5, 1, 0x00, 0x03}));
}

// The segment count and each index are single bytes: 255 segments carry at
// most 63236 bytes, and a longer body is refused before a byte goes out,
// instead of announcing a count cut to 8 bits.
TEST(L4Send, RefusesABodyBeyond255Segments) {
  EXPECT_EQ(SegmentCount(63236), 255);
  EXPECT_EQ(SegmentCount(63237), 256);
  PtyPeer peer(1);
  test::OpenedPort port(1);
  Bytes frame{0};
  peer.Run([&](PtyPeer& p) { frame = p.ReadFrame(300); });
  const Bytes body = Body(63237);
  const uint32_t before = port.state.frame_counter;
  EXPECT_EQ(L4Send(*port.line, port.state, body.data(), 63237), kL2Failure);
  EXPECT_EQ(L4Send(*port.line, port.state, body.data(), kL4MaxBody), kL2Failure);
  peer.Join();
  EXPECT_TRUE(frame.empty());
  EXPECT_EQ(port.state.frame_counter, before);
}

TEST(L4Send, StopsAtTheFirstRefusedSegment) {
  PtyPeer peer(1);
  test::OpenedPort port(1);
  int frames = 0;
  peer.Run([&](PtyPeer& p) {
    p.ReadFrame();
    p.Ack();
    for (int i = 0; i < 3; ++i) {  // the second segment, three times
      p.ReadFrame();
      p.Ack(2);
      ++frames;
    }
    frames += p.ReadFrame(300).empty() ? 0 : 1;
  });
  const Bytes body = Body(600);
  EXPECT_EQ(L4Send(*port.line, port.state, body.data(), 600), -3);
  peer.Join();
  EXPECT_EQ(frames, 3);
}

// The card's answer segments as the line carries them.
Bytes FirstSegment(int body_length, int count, const Bytes& part) {
  Bytes seg{0, static_cast<uint8_t>((body_length + 3) >> 8), static_cast<uint8_t>(body_length + 3),
            static_cast<uint8_t>(count)};
  seg.insert(seg.end(), part.begin(), part.end());
  return PtyPeer::Frame(seg);
}
Bytes NextSegment(int index, const Bytes& part) {
  Bytes seg{static_cast<uint8_t>(index)};
  seg.insert(seg.end(), part.begin(), part.end());
  return PtyPeer::Frame(seg);
}

struct RecvCase {
  const char* name;
  std::vector<Bytes> frames;  // card frames, each acknowledged by the program
  int buffer_size;
  int code;
};

TEST(L4Recv, JoinsSegmentsAndRefusesWhatDoesNotFit) {
  const Bytes body = Body(300);
  const Bytes head(body.begin(), body.begin() + 245), tail(body.begin() + 245, body.end());
  const std::vector<RecvCase> cases = {
      {"two segments", {FirstSegment(300, 2, head), NextSegment(1, tail)}, 300, 0},
      {"leftover segment skipped", {NextSegment(3, tail), FirstSegment(300, 2, head), NextSegment(1, tail)}, 300, 0},
      {"buffer too small", {FirstSegment(300, 2, head)}, 299, -10},
      {"out of order", {FirstSegment(300, 2, head), NextSegment(2, tail)}, 300, -11},
      {"segment short of the body", {FirstSegment(300, 2, head), NextSegment(1, Bytes(tail.begin(), tail.end() - 1))}, 300, -11},
      {"too few segments", {FirstSegment(300, 1, head)}, 300, -11},
  };
  for (const RecvCase& c : cases) {
    SCOPED_TRACE(c.name);
    PtyPeer peer(2);
    test::OpenedPort port(2);
    peer.Run([&](PtyPeer& p) {
      for (const Bytes& frame : c.frames) {
        p.Write(frame);
        if (p.ReadFrame().empty()) return;
      }
    });
    Bytes buffer(400, 0xEE);
    int received = -1;
    EXPECT_EQ(L4Recv(*port.line, port.state, buffer.data(), c.buffer_size, 2000, received), c.code);
    peer.Join();
    if (c.code == 0) {
      EXPECT_EQ(received, 300);
      EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 300), body);
    } else {
      EXPECT_EQ(received, 0);
    }
    if (c.code == -10) {
      EXPECT_EQ(buffer, Bytes(400, 0xEE));  // untouched
    }
  }
}

TEST(L4Recv, ALinkErrorEndsTheReceive) {
  PtyPeer peer(2);
  test::OpenedPort port(2);
  uint8_t buffer[10];
  int received = -1;
  EXPECT_EQ(L4Recv(*port.line, port.state, buffer, 10, 30, received), kL2Timeout);
  EXPECT_EQ(L4ResultText(-10), "Layer 4 buffer too small");
  EXPECT_EQ(L4ResultText(-11), "Layer 4 out-of-sync frame received");
}

// A line that keeps sending segments of some other message ends the wait
// for a first segment instead of holding it for as long as it talks.
TEST(L4Recv, TheWaitForAFirstSegmentIsBounded) {
  test::ScriptedLine line;
  const int sent = 3 * kL4MaxSkippedFrames;
  for (int i = 0; i < sent; ++i) {
    line.Deliver(test::CardFrame({static_cast<uint8_t>(1 + i % 200), 0x55, 0x66}));
  }
  LinkState state;
  uint8_t buffer[16];
  int received = -1;
  EXPECT_EQ(L4Recv(line, state, buffer, sizeof buffer, 50, received), kL4OutOfSync);
  EXPECT_EQ(received, 0);
  // It stopped after the bound, every frame it took acknowledged, and left
  // the rest on the line.
  EXPECT_EQ(line.Writes().size(), static_cast<size_t>(kL4MaxSkippedFrames + 1));
  EXPECT_GT(line.Unread(), 0u);
  // A first segment after a few stray frames is still found.
  test::ScriptedLine later;
  for (int i = 0; i < 5; ++i) later.Deliver(test::CardFrame({7, 1, 2}));
  later.Deliver(test::CardFrame({0, 0, 5, 1, 0xAB, 0xCD}));
  ASSERT_EQ(L4Recv(later, state, buffer, sizeof buffer, 50, received), kL4Ok);
  EXPECT_EQ(received, 2);
  EXPECT_EQ(buffer[0], 0xAB);
}

}  // namespace
}  // namespace rz
