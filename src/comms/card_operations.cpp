// One card exchange per operation, with the failure reported once.
#include "comms/card_operations.h"

#include "base/message_table.h"
#include "base/messages.h"

namespace rz {
namespace {

// Message number within the kZducMessages table, shown for every failed exchange.
constexpr int kMsgCardCommunicationFailed = 197;

void ReportFailure() { ShowMessage(kZducMessages, kMsgCardCommunicationFailed); }

}  // namespace

std::optional<std::vector<std::string>> ReadCardStatus(CardRoute& route) {
  SetStatusLine("");
  Words answer;
  std::optional<CardStatus> status;
  // Decoding runs only after a zero result. A short answer also yields nullopt, so both failure
  // kinds end in the single report below.
  if (route.ReadStatus(answer) == 0) status = DecodeStatus(answer);
  if (!status) {
    ReportFailure();
    return std::nullopt;
  }
  return StatusLines(*status);
}

std::optional<IdentificationFields> ReadCardIdentification(CardRoute& route) {
  SetStatusLine("");
  Words answer;
  std::optional<CardIdentification> ident;
  if (route.ReadIdentification(answer) == 0) ident = DecodeIdentification(answer);
  if (!ident) {
    ReportFailure();
    return std::nullopt;
  }
  return FormatIdentification(*ident);
}

bool SendCardCommand(CardRoute& route, int code) {
  SetStatusLine("");
  // Any nonzero result, including a code the route refuses, is reported once.
  if (route.CardCommand(code) != 0) {
    ReportFailure();
    return false;
  }
  return true;
}

}  // namespace rz
