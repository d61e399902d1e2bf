// The lock-free sample ring between one acquisition and the storage thread.
#include "rackmon/sample_queue.h"

namespace rz {

int16_t SampleWord(const Sample& sample, int slot, int word) {
  // Slot 3 is block 0 and slot 18 is block 15; slot 5, word 10 reads element 2 * 66 + 10 = 142.
  const int block = slot - kFirstSampledSlot;
  if (block < 0 || block >= kSlotBlocks || word < 0 || word >= kSlotBlockWords) return 0;
  return sample.words[static_cast<size_t>(block * kSlotBlockWords + word)];
}

bool SampleQueue::Push(const Sample& sample) {
  const uint64_t write = write_.load(std::memory_order_relaxed);
  const uint64_t read = read_.load(std::memory_order_acquire);
  // Positions only grow, so their difference is the unread count: write 65 and read 5 leave 60
  // unread, and the sample is refused.
  if (write - read >= kSampleQueueSize) {
    lost_.fetch_add(1, std::memory_order_release);
    return false;
  }
  ring_[write % kSampleQueueSize] = sample;
  // write_ is published with release after the copy, so the acquire load in Pop sees the finished
  // sample.
  write_.store(write + 1, std::memory_order_release);
  written_.fetch_add(1, std::memory_order_release);
  return true;
}

bool SampleQueue::Pop(Sample& sample) {
  const uint64_t read = read_.load(std::memory_order_relaxed);
  if (read == write_.load(std::memory_order_acquire)) return false;
  sample = ring_[read % kSampleQueueSize];
  read_.store(read + 1, std::memory_order_release);
  return true;
}

bool SampleQueue::Empty() const {
  return read_.load(std::memory_order_acquire) == write_.load(std::memory_order_acquire);
}

}  // namespace rz
