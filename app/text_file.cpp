/*
 * Reads a file through the system calls: opens it, checks what kind of file the descriptor refers
 * to, then appends blocks until the end. The caller's text is replaced only after the last block,
 * so a failed read leaves it as it was.
 */
#include "app/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tervanel {

namespace {

bool failed(int code, std::string* error) {
  if (error) *error = std::system_category().message(code);
  return false;
}

// Closes the descriptor on every way out.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool readTextFile(const std::filesystem::path& file, std::string& text, std::string* error) {
  // Not blocking: a named pipe is refused below instead of waiting for a writer.
  const OpenFile in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (in.fd() < 0) return failed(errno, error);
  struct stat status {};
  // Asks about the open descriptor, not the path, so the file checked is the one that is read.
  if (::fstat(in.fd(), &status) != 0) return failed(errno, error);
  if (S_ISDIR(status.st_mode)) return failed(EISDIR, error);
  if (!S_ISREG(status.st_mode)) {
    if (error) *error = "not a regular file";
    return false;
  }
  std::string result;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(in.fd(), buffer, sizeof buffer);
    // A signal interrupted the read before it got any data, so it is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failed(errno, error);
    if (got == 0) break;
    result.append(buffer, static_cast<std::size_t>(got));
  }
  text = std::move(result);
  return true;
}

}  // namespace tervanel
