// The acquisition thread's rack link over ONC RPC.
#include "rackmon/rpc_rack_link.h"

#include <algorithm>
#include <vector>

namespace rz {

RpcRackLink::RpcRackLink(std::string host, ConnectionTable* table)
    : host_(std::move(host)), table_(table ? *table : ConnectionTable::Instance()) {}

RpcRackLink::~RpcRackLink() { Release(); }

std::optional<int> RpcRackLink::Connect() {
  // Any earlier handle is given back before a new connection is made, so a link holds at most one.
  Release();
  handle_ = table_.ConnectRackQuietly(host_);
  if (!handle_) return std::nullopt;
  const auto version = table_.Version(*handle_);
  if (!version) {
    handle_.reset();
    return std::nullopt;
  }
  return static_cast<int>(*version);
}

bool RpcRackLink::PollLiveValues(LiveValues& values) {
  // A missing handle, or one whose use count has dropped to 0, is reconnected first.
  if ((!handle_ || table_.UseCount(*handle_) == 0) && !Connect()) return false;
  std::vector<int16_t> words;
  // A reply whose word count differs from LiveValues is treated like a failed call.
  if (!table_.Call(*handle_, 0, RackOperation::kLiveValues, {}, &words) || words.size() != values.size()) {
    handle_.reset();  // dropped by the failed call
    return false;
  }
  std::copy(words.begin(), words.end(), values.begin());
  return true;
}

void RpcRackLink::Release() {
  if (handle_) table_.ReleaseRack(*handle_);
  handle_.reset();
}

RackLinkFactory RpcRackLinkFactory() {
  return [](const std::string& host) -> std::unique_ptr<RackLink> { return std::make_unique<RpcRackLink>(host); };
}

}  // namespace rz
