// A card route for tests: every exchange answers with a chosen code and,
// when that code is 0, a read answers with chosen words. It records what was
// downloaded and which card commands were asked for.
#pragma once

#include <optional>
#include <vector>

#include "comms/card_route.h"

namespace rz::test {

class FakeCardRoute : public CardRoute {
 public:
  // What every exchange returns, and what every read answers with, unless
  // an exchange has its own below.
  int code = 0;
  Words answer;
  std::optional<int> download_code, upload_code, ident_code;
  std::optional<Words> upload_answer, ident_answer;

  // What was sent.
  Words sent;
  std::vector<int> commands;

  int Download(const Words& message) override {
    sent = message;
    return download_code.value_or(code);
  }
  int Upload(Words& out) override { return Answer(out, upload_code, upload_answer); }
  int ReadStatus(Words& out) override { return Answer(out, std::nullopt, std::nullopt); }
  int ReadIdentification(Words& out) override { return Answer(out, ident_code, ident_answer); }
  int ReadLatches(Words& out) override { return Answer(out, std::nullopt, std::nullopt); }
  int CardCommand(int command) override {
    commands.push_back(command);
    return code;
  }

 private:
  int Answer(Words& out, const std::optional<int>& own_code, const std::optional<Words>& own) {
    const int result = own_code.value_or(code);
    if (result == 0) out = own.value_or(answer);
    return result;
  }
};

}  // namespace rz::test
