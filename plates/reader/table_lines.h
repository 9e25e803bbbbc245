// The lines of a division table as the reader's checks take them: one at a
// time, each with its number, and the first fault found, said with the
// file's name and the line it is on.
//
// The header's and footer's checks (table_header.h) and the rows' checks
// (table_rows.h) share only this: the next line, a line put back to be read
// again, and the fault that ends the pass.
#ifndef PLATES_READER_TABLE_LINES_H_
#define PLATES_READER_TABLE_LINES_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "plates/fault/fault.h"

namespace plates::reader {

// The lines of a file, read a buffer at a time: a table of millions of rows
// is cut into lines where they lie in the buffer, not copied byte by byte.
class LineReader {
 public:
  explicit LineReader(std::FILE* in);

  enum Result { LINE, END, TOO_LONG, READ_ERROR };

  // The next line without its end ("\n", or "\r\n" from a Windows machine),
  // valid until the next call. A last line without a line end still counts.
  Result next(std::string_view& line);

  uint64_t number() const { return number_; }
  // Whether the line last read was cut off by the end of the file.
  bool unterminated() const { return unterminated_; }
  int error_number() const { return error_number_; }

 private:
  Result found(std::string_view& line, const char* start, size_t length, bool unterminated);

  std::FILE* in_;
  std::unique_ptr<char[]> buffer_;
  size_t begin_ = 0;  // the unread part of the buffer
  size_t end_ = 0;
  bool at_end_ = false;
  uint64_t number_ = 0;
  int error_number_ = 0;
  bool unterminated_ = false;
};

// The table's lines in order, and the fault that stopped the reading.
class TableLines {
 public:
  TableLines(std::FILE* in, std::string name) : lines_(in), name_(std::move(name)) {}

  // Reads the next line into line(); what names what should have come, for
  // the message when the file ends first. False, with the fault, when
  // there is no line.
  bool next(std::string_view what);
  // The line next() read is read again by the next call.
  void put_back() { pending_ = true; }
  // The line in hand, and its number (from 1).
  std::string_view line() const { return line_; }
  uint64_t number() const { return lines_.number(); }
  // The lines after the footer: blank ones may follow, nothing else may.
  bool read_to_end();

  // Records the fault on line at (0 for none: the file as a whole) and
  // returns false, so that a check can return fail(...).
  bool fail(uint64_t at, std::string message);
  const std::optional<fault::Fault>& error() const { return error_; }

 private:
  bool cannot_read();

  LineReader lines_;
  std::string name_;
  std::string_view line_ = {};
  bool pending_ = false;  // the line in hand has been read but not yet matched
  std::optional<fault::Fault> error_ = std::nullopt;
};

// A text as a message quotes it: "\"B2\"".
std::string quoted(std::string_view text);

}  // namespace plates::reader

#endif  // PLATES_READER_TABLE_LINES_H_
