/*
 * Keeps log lines in memory in the order written and counts them by exact text, with or without a
 * level.
 */
#include "game/platform/log.h"

#include <algorithm>

namespace tervanel {

void Log::debug(std::string_view text) {
  write(LogLevel::Debug, text);
}
void Log::error(std::string_view text) {
  write(LogLevel::Error, text);
}

std::size_t Log::count(std::string_view text) const {
  return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(),
                                                [&](const LogLine& l) { return l.text == text; }));
}

std::size_t Log::count(LogLevel level, std::string_view text) const {
  return static_cast<std::size_t>(
      std::count_if(lines_.begin(), lines_.end(),
                    [&](const LogLine& l) { return l.level == level && l.text == text; }));
}

void Log::write(LogLevel level, std::string_view text) {
  lines_.push_back(LogLine{level, clock_ ? clock_() : 0.0, std::string(text)});
  // The line is stored first, so a listener that reads the log finds it there. Without a clock its
  // time is 0.
  if (listener_) listener_(lines_.back());
}

}  // namespace tervanel
