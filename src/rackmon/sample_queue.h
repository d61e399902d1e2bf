// The samples one rack's acquisition thread hands to the storage thread: a
// ring of 60 samples, one minute at one sample a second.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "rackmon/rack_link.h"

namespace rz {

inline constexpr int kSlotBlocks = 16;     // block k is slot k + 3
inline constexpr int kSlotBlockWords = 66;
inline constexpr int kFirstSampledSlot = 3;
inline constexpr size_t kSampleQueueSize = 60;

#pragma pack(push, 1)
struct Sample {
  int32_t time;  // acquisition time, seconds since 1970
  LiveValues words;
};
#pragma pack(pop)
static_assert(sizeof(Sample) == 2116);
static_assert(kSlotBlocks * kSlotBlockWords == kLiveValueWords);

// Word `word` of the block of `slot` (3 to 18); 0 for a slot outside the sample.
int16_t SampleWord(const Sample& sample, int slot, int word);

// One producer (the rack's acquisition thread) and one consumer (the storage
// thread), without a lock: each side owns its own position and publishes it
// atomically. A sample that finds the ring full of unread samples is not
// written (the reader may be copying the slot it would overwrite) and is
// counted as lost.
class SampleQueue {
 public:
  // Producer side. False when the sample was lost to a full ring.
  bool Push(const Sample& sample);
  // Consumer side. False when no sample is waiting.
  bool Pop(Sample& sample);

  bool Empty() const;
  uint64_t Written() const { return written_.load(std::memory_order_acquire); }
  uint64_t Lost() const { return lost_.load(std::memory_order_acquire); }

 private:
  std::array<Sample, kSampleQueueSize> ring_{};
  // Both positions only grow; the slot is the position modulo 60.
  std::atomic<uint64_t> write_{0};
  std::atomic<uint64_t> read_{0};
  std::atomic<uint64_t> written_{0};
  std::atomic<uint64_t> lost_{0};
};

}  // namespace rz
