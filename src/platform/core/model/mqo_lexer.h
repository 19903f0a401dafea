// Lexical layer of the .mqo reader: lines (CRLF, LF or CR), raw binary
// islands, and the items of one line. Quoted strings are opaque byte runs, so
// Shift-JIS bytes that look like braces or backslashes never confuse it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pf {

class MqoCursor {
 public:
  MqoCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // The next line without its line break; false at the end of the data.
  bool nextLine(std::string_view& line);
  // The next `n` raw bytes (a binary island); nullptr if fewer remain.
  const uint8_t* takeBytes(uint64_t n);
  size_t remaining() const { return size_ - pos_; }
  int lineNumber() const { return line_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  int line_ = 0;
};

// One item of a line: a bare word, a quoted string, a brace, or a call
// `name(args)` whose argument text is kept raw for the caller to split.
struct MqoItem {
  std::string_view text;  // word, string contents or call name
  std::string_view args;  // inside the parentheses (calls only)
  bool quoted = false;
  bool call = false;
};

// Splits a line into items; false on an unclosed quote or parenthesis.
bool splitMqoLine(std::string_view line, std::vector<MqoItem>& items);
// Splits call arguments into words / strings (quotes removed).
bool splitMqoArgs(std::string_view args, std::vector<std::string_view>& out);

// Locale-independent number parsing of a whole token.
bool parseMqoFloat(std::string_view token, float& out);  // finite values only
bool parseMqoInt(std::string_view token, int64_t& out);
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace pf
