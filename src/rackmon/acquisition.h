// The acquisition thread of one rack: connects to the rack CPU, polls its
// live values once a second on whole seconds and queues them as samples.
#pragma once

#include "rackmon/monitor_clock.h"
#include "rackmon/monitor_tree.h"
#include "rackmon/rack_link.h"
#include "rackmon/status_sink.h"

namespace rz {

inline constexpr int kMsgNoConnection = 170;
inline constexpr int kMsgPollFailed = 308;    // host
inline constexpr int kMsgOldServer = 569;     // host
inline constexpr int kPollPauseMs = 50;

struct AcquisitionContext {
  MonitorClock* clock = nullptr;
  RackLinkFactory links;
  StatusSink status;
};

// The thread body: state 2, connect (a server that offers only version 1 is
// refused with 569), poll until the stop flag is set, state 4.
void RunAcquisition(MonitoredRack& rack, const AcquisitionContext& context);

}  // namespace rz
