// A division table's lines: see table_lines.h.
#include "plates/reader/table_lines.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "plates/reader/table_reader.h"

namespace plates::reader {

namespace {

// No line of a real table comes near this (a label grows by one apostrophe
// for every 52 letter-plate holes); it stops a file without line ends, such
// as a device that never ends, from being read whole into one line.
constexpr size_t MAX_LINE_LENGTH = 1 << 20;
// The reader's buffer holds the longest line and a good read beside it.
constexpr size_t READ_CHUNK = 1 << 20;
constexpr size_t BUFFER_SIZE = MAX_LINE_LENGTH + READ_CHUNK;

}  // namespace

LineReader::LineReader(std::FILE* in) : in_(in), buffer_(std::make_unique<char[]>(BUFFER_SIZE)) {}

LineReader::Result LineReader::next(std::string_view& line) {
  for (;;) {
    const char* start = buffer_.get() + begin_;
    const size_t available = end_ - begin_;
    if (const void* end = std::memchr(start, '\n', available)) {
      const auto length = static_cast<size_t>(static_cast<const char*>(end) - start);
      if (length > MAX_LINE_LENGTH) return TOO_LONG;
      begin_ += length + 1;
      return found(line, start, length, false);
    }
    if (available > MAX_LINE_LENGTH) return TOO_LONG;
    if (at_end_) {
      if (available == 0) return END;
      begin_ = end_;
      return found(line, start, available, true);
    }
    // Only the start of the next line moves, to make room for the rest.
    std::memmove(buffer_.get(), start, available);
    begin_ = 0;
    end_ = available;
    const size_t got = std::fread(buffer_.get() + end_, 1, BUFFER_SIZE - end_, in_);
    end_ += got;
    if (got == 0) {
      if (std::ferror(in_)) {
        error_number_ = errno;
        return READ_ERROR;
      }
      at_end_ = true;
    }
  }
}

LineReader::Result LineReader::found(std::string_view& line, const char* start, size_t length,
                                     bool unterminated) {
  if (length > 0 && start[length - 1] == '\r') --length;
  line = std::string_view(start, length);
  unterminated_ = unterminated;
  ++number_;
  return LINE;
}

bool TableLines::next(std::string_view what) {
  if (pending_) {
    pending_ = false;
    return true;
  }
  switch (lines_.next(line_)) {
    case LineReader::LINE:
      return true;
    case LineReader::END:
      return fail(lines_.number() + 1,
                  "truncated table: the file ends before " + std::string(what));
    case LineReader::TOO_LONG:
      return fail(lines_.number() + 1, "not a division table: the line is far too long");
    case LineReader::READ_ERROR:
      return cannot_read();
  }
  return false;
}

bool TableLines::read_to_end() {
  for (;;) {
    switch (lines_.next(line_)) {
      case LineReader::LINE:
        if (!line_.empty()) {
          return fail(lines_.number(), "not a division table: text after the totals");
        }
        continue;
      case LineReader::END:
        return true;
      case LineReader::TOO_LONG:
        return fail(lines_.number() + 1, "not a division table: text after the totals");
      case LineReader::READ_ERROR:
        return cannot_read();
    }
    return false;
  }
}

bool TableLines::fail(uint64_t at, std::string message) {
  // A faulty last line that the file cuts off before its line end is most
  // likely a table whose writing stopped short; say so, not what the stump
  // looks like.
  if (at != 0 && at == lines_.number() && lines_.unterminated()) {
    message = "truncated table: the file ends in the middle of this line";
  }
  error_ = fault::Fault{table_fault_field(name_, at), std::move(message)};
  return false;
}

bool TableLines::cannot_read() {
  return fail(0, std::string("cannot read: ") + std::strerror(lines_.error_number()));
}

std::string quoted(std::string_view text) {
  std::string q = "\"";
  q.append(text);
  q += '"';
  return q;
}

}  // namespace plates::reader
