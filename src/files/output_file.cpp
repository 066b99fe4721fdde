#include "files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace ritmo {
namespace {

// As many symlinks in a row as the kernel follows in one path before it gives up with ELOOP.
constexpr int kMostLinks = 40;

// The folder part of a path, with its slash, or "" for the current folder.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool failed(int reason, int* error_number) {
  *error_number = reason;
  return false;
}

// What `path` names once every symlink at its end is followed; it need not exist yet.
bool follow_links(std::string path, std::string* target, int* error_number) {
  std::array<char, PATH_MAX> link{};
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    struct stat found {};
    const bool exists = lstat(path.c_str(), &found) == 0;
    if (!exists && errno != ENOENT) return failed(errno, error_number);
    if (!exists || !S_ISLNK(found.st_mode)) {
      *target = std::move(path);
      return true;
    }
    const ssize_t size = readlink(path.c_str(), link.data(), link.size());
    if (size < 0) return failed(errno, error_number);
    if (static_cast<std::size_t>(size) == link.size()) return failed(ENAMETOOLONG, error_number);
    const std::string_view next(link.data(), static_cast<std::size_t>(size));
    path = next.starts_with('/') ? std::string(next) : folder_of(path).append(next);
  }
  return failed(ELOOP, error_number);
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = write(fd, text.data(), text.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote == 0) errno = EIO;  // no progress and no reason: never loop on it
    if (wrote <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// The mode a new file gets from open(2): the process's umask, which can only be read by setting
// it. The commands write their files after their threads are done.
mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A unique file beside the target, renamed over it once it holds all of `text`.
bool replace_whole(const std::string& target, mode_t mode, std::string_view text,
                   int* error_number) {
  const std::string folder = folder_of(target);
  std::string temporary = folder + "." + target.substr(folder.size()) + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return failed(errno, error_number);
  int reason = 0;
  if (fchmod(fd, mode) != 0 || !write_all(fd, text) || fsync(fd) != 0) reason = errno;
  if (close(fd) != 0 && reason == 0) reason = errno;
  if (reason == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) reason = errno;
  if (reason == 0) return true;
  unlink(temporary.c_str());
  return failed(reason, error_number);
}

// A device or a FIFO: opened as it is, never created, so that a target gone meanwhile is an
// error rather than a new file.
bool write_in_place(const std::string& target, std::string_view text, int* error_number) {
  const int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failed(errno, error_number);
  int reason = 0;
  if (!write_all(fd, text)) reason = errno;
  if (close(fd) != 0 && reason == 0) reason = errno;
  if (reason == 0) return true;
  return failed(reason, error_number);
}

}  // namespace

bool write_output_file(const std::string& path, std::string_view text, int* error_number) {
  std::string target;
  if (!follow_links(path, &target, error_number)) return false;
  struct stat found {};
  if (stat(target.c_str(), &found) != 0) {
    if (errno != ENOENT) return failed(errno, error_number);
    return replace_whole(target, new_file_mode(), text, error_number);
  }
  if (S_ISREG(found.st_mode))
    return replace_whole(target, found.st_mode & 07777, text, error_number);
  if (S_ISDIR(found.st_mode)) return failed(EISDIR, error_number);
  return write_in_place(target, text, error_number);
}

std::string cannot_write(std::string_view what, int error_number) {
  return "cannot write " + std::string(what) + ": " +
         (error_number != 0 ? std::strerror(error_number) : "the write failed");
}

}  // namespace ritmo
