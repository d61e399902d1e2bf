// The acquisition thread of one rack.
#include "rackmon/acquisition.h"

#include <cstring>

namespace rz {
namespace {

// One poll: the live values, or a zeroed sample when the call fails, so
// that the files keep their rhythm.
Sample Poll(RackLink& link, MonitoredRack& rack, const AcquisitionContext& context) {
  Sample sample{};
  sample.time = static_cast<int32_t>(context.clock->Now());
  if (!link.PollLiveValues(sample.words)) {
    sample.words.fill(0);
    ReportStatus(context.status, kMsgPollFailed, rack.host);
  }
  return sample;
}

// Waits until the clock has passed the second of the previous poll; leaves
// at once when the rack is told to stop.
void WaitForNextSecond(MonitoredRack& rack, MonitorClock& clock, int64_t second) {
  while (rack.stop.load() == 0 && clock.Now() <= second) clock.SleepMs(kPollPauseMs);
}

}  // namespace

void RunAcquisition(MonitoredRack& rack, const AcquisitionContext& context) {
  rack.state.store(kRackRunning);
  std::unique_ptr<RackLink> link = context.links ? context.links(rack.host) : nullptr;
  if (link) {
    const std::optional<int> version = link->Connect();
    if (version && *version == 1) {
      ReportStatus(context.status, kMsgOldServer, rack.host);
    } else if (version) {
      // A failed poll drops the connection and the next one connects again.
      while (rack.stop.load() == 0) {
        const Sample sample = Poll(*link, rack, context);
        rack.queue.Push(sample);
        WaitForNextSecond(rack, *context.clock, sample.time);
      }
    }
    link->Release();
  } else {
    ReportStatus(context.status, kMsgNoConnection);
  }
  rack.state.store(kRackEnded);
}

}  // namespace rz
