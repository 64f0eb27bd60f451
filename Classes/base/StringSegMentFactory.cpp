/*
 * Cuts a private copy of the text at a delimiter by moving start_ and end_ forward, and converts
 * each piece through one reused stream. buildData drives the same reader but hands out raw pieces.
 */
#include "StringSegMentFactory.h"

#include <utility>

StringSegMentFactory::StringSegMentFactory(std::string& text, char delimiter)
    : source_(text), delimiter_(delimiter) {
  stream_.imbue(std::locale::classic());  // plain digits whatever the global C++ locale is
}

std::string StringSegMentFactory::nextSegment() {
  const size_t found = source_.find(delimiter_, static_cast<size_t>(start_));
  if (found == std::string::npos) {
    // start_ stays where it is, so a further call returns this last segment again.
    end_ = -1;
    finished_ = true;
    return source_.substr(static_cast<size_t>(start_));
  }
  std::string segment = source_.substr(static_cast<size_t>(start_), found - static_cast<size_t>(start_));
  end_ = static_cast<int>(found);
  start_ = end_ + 1;
  return segment;
}

void StringSegMentFactory::buildData(std::string& text, char delimiter,
                                     std::function<void(std::string&)> onSegment) {
  StringSegMentFactory factory(text, delimiter);
  // The raw segment is taken from the positions, since getNextVal keeps only its first word.
  int segmentStart = factory.start_;
  factory.getNextVal<std::string>();
  // With "a b,c" and ',', the first read sets end_ to 3 and "a b" is delivered; the next read
  // reaches the end, so "c" is not.
  while (!factory.isFinished()) {
    std::string segment = factory.source_.substr(static_cast<size_t>(segmentStart),
                                                 static_cast<size_t>(factory.end_ - segmentStart));
    onSegment(segment);
    segmentStart = factory.start_;
    factory.getNextVal<std::string>();
  }
}
