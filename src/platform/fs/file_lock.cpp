#include "platform/fs/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/fs/file_failure.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"

namespace vantorel::fs {

namespace {

Failure lockFailure(std::u16string_view path, int error) {
  return fileFailure("lock", path, error);
}

// The descriptor, or -1 with errno set.
int openForLock(const char* native, int flags) {
  int fd;
  do {
    fd = ::open(native, flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

enum class Taken { Held, HeldElsewhere, Failed };

// Anything but Held closes fd; Failed leaves errno set.
Taken takeLock(int fd, int operation) {
  int r;
  do {
    r = ::flock(fd, operation);
  } while (r != 0 && errno == EINTR);
  if (r == 0) return Taken::Held;
  const int error = errno;
  ::close(fd);
  errno = error;
  return error == EWOULDBLOCK && (operation & LOCK_NB) != 0 ? Taken::HeldElsewhere : Taken::Failed;
}

}  // namespace

Expected<FileLock> FileLock::acquire(std::u16string_view lockPath) {
  // The store's folder may not exist before its first write; the lock comes first. A folder
  // that cannot be made fails the open below, with its reason.
  const std::u16string parent = parentFolder(lockPath);
  if (!parent.empty()) static_cast<void>(makeFolders(parent));
  const int fd = openForLock(toNative(lockPath).c_str(), O_RDWR | O_CREAT);
  if (fd < 0) return lockFailure(lockPath, errno);
  if (takeLock(fd, LOCK_EX) != Taken::Held) return lockFailure(lockPath, errno);
  return FileLock(fd);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    FileLock old(std::move(*this));
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// The lock file stays: removing it would let a waiter lock a file that a newcomer no longer sees.
FileLock::~FileLock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

Expected<std::optional<FolderLock>> FolderLock::acquire(std::u16string_view folder, bool wait) {
  const int fd = openForLock(toNative(folder).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return lockFailure(folder, errno);
  switch (takeLock(fd, LOCK_EX | (wait ? 0 : LOCK_NB))) {
    case Taken::Held:
      return std::optional<FolderLock>(FolderLock(fd));
    case Taken::HeldElsewhere:
      return std::optional<FolderLock>();
    case Taken::Failed:
      break;
  }
  return lockFailure(folder, errno);
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    FolderLock old(std::move(*this));
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

Expected<std::optional<TransientFileLock>> TransientFileLock::tryAcquire(
    std::u16string_view lockPath) {
  const std::string native = toNative(lockPath).string();
  for (;;) {
    const int fd = openForLock(native.c_str(), O_RDWR | O_CREAT);
    if (fd < 0) return lockFailure(lockPath, errno);
    const Taken taken = takeLock(fd, LOCK_EX | LOCK_NB);
    if (taken == Taken::Failed) return lockFailure(lockPath, errno);
    if (taken == Taken::HeldElsewhere) return std::optional<TransientFileLock>();
    // A holder that let go between our open and our lock removed the file we hold: the lock
    // that counts is on the file the name leads to now.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::stat(native.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      return std::optional<TransientFileLock>(TransientFileLock(fd, native));
    }
    ::close(fd);
  }
}

// The file goes while it is still locked, so that no one locks a file that is about to vanish.
void TransientFileLock::release() noexcept {
  if (fd_ < 0) return;
  ::unlink(nativePath_.c_str());
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

TransientFileLock::~TransientFileLock() {
  release();
}

TransientFileLock::TransientFileLock(TransientFileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), nativePath_(std::move(other.nativePath_)) {}

TransientFileLock& TransientFileLock::operator=(TransientFileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    nativePath_ = std::move(other.nativePath_);
  }
  return *this;
}

}  // namespace vantorel::fs
