#pragma once
// Debug and error logs: plain lines, kept in order for tests and tools.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tervanel {

enum class LogLevel { Debug, Error };

struct LogLine {
  LogLevel level;
  double gameTime;
  std::string text;
};

class Log {
 public:
  using Listener = std::function<void(const LogLine&)>;
  using Clock = std::function<double()>;

  void debug(std::string_view text);
  void error(std::string_view text);

  const std::vector<LogLine>& lines() const { return lines_; }
  // Number of lines of either level with exactly this text.
  std::size_t count(std::string_view text) const;
  std::size_t count(LogLevel level, std::string_view text) const;

  void setListener(Listener listener) { listener_ = std::move(listener); }
  void setClock(Clock clock) { clock_ = std::move(clock); }

 private:
  void write(LogLevel level, std::string_view text);

  std::vector<LogLine> lines_;
  Listener listener_;
  Clock clock_;
};

}  // namespace tervanel
