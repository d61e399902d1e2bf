// RackLink: what the acquisition thread needs of one rack CPU: a connection
// made on its own thread, the program version the server offers, and the
// rack's live values.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rz {

// The live values of a whole rack: 16 slot blocks of 66 words.
inline constexpr size_t kLiveValueWords = 1056;
using LiveValues = std::array<int16_t, kLiveValueWords>;

class RackLink {
 public:
  virtual ~RackLink() = default;
  // Connects in the foreground. The program version the server offers, or
  // nullopt when no connection could be made (the reason has been reported).
  virtual std::optional<int> Connect() = 0;
  // One poll of the live values; false when the call failed (the
  // connection is then dropped and the next poll connects again).
  virtual bool PollLiveValues(LiveValues& values) = 0;
  // Gives the connection back.
  virtual void Release() = 0;
};

// Makes the link to the rack CPU of `host`.
using RackLinkFactory = std::function<std::unique_ptr<RackLink>(const std::string& host)>;

}  // namespace rz
