// Child processes for the tool tests: fork, exec, and collect both streams
// through files so that a large output can never block the child.
#include "tools/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rz::test {
namespace {

// Creates or truncates a capture file readable only by the owner, and throws if it cannot, so no
// child is forked without both capture files.
int OpenCapture(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  return fd;
}

// Reads the whole capture file as bytes and then deletes it; a file that cannot be opened gives an
// empty string.
std::string ReadAndRemove(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::remove(path.c_str());
  return text.str();
}

}  // namespace

ProgramRun RunProgram(const std::string& program,
                      const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment) {
  // Both capture files sit in the current directory, named after this process's id.
  const std::string out_path = ".run-" + std::to_string(::getpid()) + ".out";
  const std::string err_path = ".run-" + std::to_string(::getpid()) + ".err";
  const int out_fd = OpenCapture(out_path);
  const int err_fd = OpenCapture(err_path);

  // The argument vector is built before the fork: the program path is argv[0], and execv needs the
  // closing null.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::dup2(out_fd, STDOUT_FILENO);
    ::dup2(err_fd, STDERR_FILENO);
    // putenv runs after the fork, so these settings reach only the child.
    for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out_fd);
  ::close(err_fd);
  int status = 0;
  if (::waitpid(child, &status, 0) < 0) throw std::runtime_error("waitpid failed");

  ProgramRun run;
  // A child killed by a signal gives -1; a failed execv gives 127.
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The files are read only after waitpid, once the child has finished writing them.
  run.out = ReadAndRemove(out_path);
  run.err = ReadAndRemove(err_path);
  return run;
}

}  // namespace rz::test
