#include "text/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace ritmo {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opening a FIFO for reading waits for a writer, forever if none comes; opened without waiting,
// a FIFO with no writer reads as empty. Refusing FIFOs instead would also refuse the pipes of
// `<(command)` and /dev/stdin. The flag is cleared at once, so that reads from a pipe whose
// writer is still at work wait for its data instead of failing with EAGAIN.
int open_without_waiting(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fd;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return -1;
  }
  return fd;
}

// The reason a file cannot be read as a whole before reading any of it; 0 when there is none.
int refusal(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes)
    return EFBIG;
  return 0;
}

// Reads to the end, or until the text would pass the cap: a device or a file under /proc may say
// it is empty and never end. Whole buffers are asked for, since some files (/proc/self/pagemap)
// refuse reads of odd sizes.
int read_all(int fd, std::string* text) {
  char buffer[1 << 16];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    if (static_cast<std::size_t>(got) > kMaxFileBytes - text->size()) return EFBIG;
    text->append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

bool read_file_text(const std::string& path, std::string* text, int* error_number) {
  const FileDescriptor file(open_without_waiting(path));
  if (file.get() < 0) {
    *error_number = errno;
    return false;
  }
  struct stat info {};
  int reason = ::fstat(file.get(), &info) == 0 ? refusal(info) : errno;
  if (reason == 0) {
    text->clear();
    // A regular file is held once, not up to twice while the text grows.
    if (S_ISREG(info.st_mode)) text->reserve(static_cast<std::size_t>(info.st_size));
    reason = read_all(file.get(), text);
  }
  if (reason == 0) return true;
  text->clear();
  *error_number = reason;
  return false;
}

std::string read_fault(int error_number) {
  if (error_number == EFBIG) {
    return "larger than " + std::to_string(kMaxFileBytes >> 20) +
           " MiB, the most a file of the game may hold";
  }
  return std::strerror(error_number);
}

}  // namespace ritmo
