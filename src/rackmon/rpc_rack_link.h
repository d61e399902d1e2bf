// RackLink over the rack connection table: the acquisition thread's view of
// one rack CPU.
#pragma once

#include <optional>
#include <string>

#include "rackmon/connection_table.h"
#include "rackmon/rack_link.h"

namespace rz {

class RpcRackLink : public RackLink {
 public:
  explicit RpcRackLink(std::string host, ConnectionTable* table = nullptr);
  ~RpcRackLink() override;

  // Runs on the acquisition thread, which opens no message windows: a
  // failure reaches the user through the table's event sink.
  std::optional<int> Connect() override;
  // After a failed poll the connection is gone; the next poll connects
  // again.
  bool PollLiveValues(LiveValues& values) override;
  void Release() override;

 private:
  std::string host_;
  ConnectionTable& table_;
  std::optional<RackHandle> handle_;
};

// The factory the acquisition thread is given in the program.
RackLinkFactory RpcRackLinkFactory();

}  // namespace rz
