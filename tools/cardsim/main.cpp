// cardsim: a protection card on a pseudo-terminal, answering the card
// command set until it is terminated.
#include <csignal>
#include <cstdio>
#include <string>

#include "card_link.h"
#include "card_model.h"
#include "options.h"
#include "platform/pseudo_terminal.h"

namespace {

// Set only by OnSignal; sig_atomic_t keeps the handler's write and the loop's read whole.
volatile std::sig_atomic_t stop_requested = 0;

void OnSignal(int) { stop_requested = 1; }

}  // namespace

int main(int argc, char** argv) {
  std::string message;
  int exit_code = 0;
  const auto options = rz::sim::ParseOptions(argc, argv, message, exit_code);
  if (!options) {
    std::fputs(message.c_str(), exit_code == 0 ? stdout : stderr);
    return exit_code;
  }
  rz::PseudoTerminal line;
  if (const std::string error = line.Open(); !error.empty()) {
    std::fprintf(stderr, "cardsim: %s\n", error.c_str());
    return 1;
  }
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  // The slave path is the first stdout line, flushed at once so a process reading through a pipe
  // gets it before any exchange.
  std::printf("%s\n", line.SlavePath().c_str());
  std::fflush(stdout);

  rz::sim::CardModel card(*options);
  rz::sim::CardLink link(line, *options);
  while (stop_requested == 0) {
    if (options->watch_stdin && rz::StandardInputClosed()) break;
    // The 200 ms wait bounds how long a signal or a closed standard input goes unnoticed.
    const auto request = link.Receive(200);
    if (!request) continue;
    // Commands that get no answer leave the link idle until the next request.
    if (const auto answer = card.Handle(*request)) link.Send(*answer);
  }
  return 0;
}
