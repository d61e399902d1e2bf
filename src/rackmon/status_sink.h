// Where the monitoring threads report: one line of text for the main
// window's status line, never a message window.
#pragma once

#include <functional>
#include <string>

#include "base/message_table.h"
#include "base/messages.h"

namespace rz {

using StatusSink = std::function<void(const std::string&)>;

// Message `number` of CPUCMessages formatted with `args` and sent to `sink`
// (nothing when there is no sink). Without the table the fall-back text,
// which names the number, is sent instead.
template <typename... Args>
void ReportStatus(const StatusSink& sink, int number, const Args&... args) {
  if (!sink) return;
  sink(MessageOr(kCpucMessages, number, "Message " + std::to_string(number), args...));
}

}  // namespace rz
