#pragma once
// A named pipe standing in for a printer device on the port path: with no reader it takes
// nothing, as a printer that is off; a reader thread takes what comes, all of it or a part.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace vlt::test {

class FifoDevice {
 public:
  explicit FifoDevice(std::filesystem::path path) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0600) != 0) std::abort();
  }
  ~FifoDevice() {
    Stop();
    std::filesystem::remove(path_);
  }
  FifoDevice(const FifoDevice&) = delete;
  FifoDevice& operator=(const FifoDevice&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Reads until the writer closes, or until `limit` bytes came; then it stops reading and
  // closes at once (`closeAtLimit`) or keeps the pipe open unread until Stop.
  void StartReading(std::size_t limit = std::string::npos, bool closeAtLimit = false) {
    reader_ = std::thread([this, limit, closeAtLimit] {
      const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) return;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      char buf[4096];
      while (!stop_ && std::chrono::steady_clock::now() < until && received_.size() < limit) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 50);
        const ssize_t n = read(fd, buf, std::min(sizeof buf, limit - received_.size()));
        if (n > 0) {
          received_.append(buf, static_cast<std::size_t>(n));
          opened_ = true;
        } else if (n == 0 && (p.revents & POLLHUP) && opened_) {
          break;  // the writer has closed
        } else if (p.revents & POLLHUP) {
          opened_ = true;  // a writer came and went, or is about to write
        }
      }
      while (received_.size() >= limit && !closeAtLimit && !stop_ &&
             std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      close(fd);
    });
  }

  // Ends the reader and answers everything it received.
  std::string Stop() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    return received_;
  }

  // Waits for the writer to finish (it closes the pipe) and answers what came.
  std::string Received() {
    if (reader_.joinable()) reader_.join();
    return received_;
  }

 private:
  std::filesystem::path path_;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  bool opened_ = false;
  std::string received_;
};

}  // namespace vlt::test
