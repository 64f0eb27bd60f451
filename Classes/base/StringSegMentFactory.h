// Reads a delimited text one segment at a time, converting each segment with a stream read.
#pragma once

#include <functional>
#include <sstream>
#include <string>

class StringSegMentFactory {
 public:
  // Copies `text`; segments are cut at `delimiter`.
  StringSegMentFactory(std::string& text, char delimiter);

  // Reads the next segment as one formatted stream value (int: leading number or 0;
  // std::string: first word or empty). Once the last segment was read, reads it again.
  template <typename T>
  T getNextVal();

  // True once a segment running to the end of the text has been read.
  bool isFinished() const { return finished_; }

  // Calls `onSegment` with the raw text of every segment that is followed by `delimiter`,
  // in order; the remainder after the last delimiter is never delivered.
  static void buildData(std::string& text, char delimiter, std::function<void(std::string&)> onSegment);

 private:
  // Cuts the next segment, advancing the positions; returns its raw text.
  std::string nextSegment();

  std::string source_;
  char delimiter_;
  int start_ = 0;
  int end_ = -1;  // delimiter ending the last segment read; -1 when it ran to the end
  bool finished_ = false;
  std::stringstream stream_;
};

template <typename T>
T StringSegMentFactory::getNextVal() {
  stream_.clear();
  stream_.str(nextSegment());
  T value{};
  stream_ >> value;
  if (stream_.fail()) value = T{};
  return value;
}
