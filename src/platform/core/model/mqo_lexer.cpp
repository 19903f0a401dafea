/*
 * Turns .mqo text into lines, tokens and numbers. MqoCursor walks the buffer one line at a time,
 * counting lines, and can also hand out raw byte runs. splitMqoLine breaks a line into words,
 * quoted strings, braces and parenthesised argument lists that attach to the word before them.
 * splitMqoArgs then splits those lists. The number parsers accept a token only when all of it
 * parses. Every result is a view into the caller's buffer, so that buffer must outlive the items.
 */
#include "platform/core/model/mqo_lexer.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>

namespace pf {

namespace {

// A NUL inside a line counts as a space, so embedded zero bytes only separate tokens.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\0'; }
bool isBreak(char c) { return isSpace(c) || c == '(' || c == ')' || c == '{' || c == '}'; }

std::string_view stripPlus(std::string_view t) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  return t;
}

}  // namespace

// CR, LF and CRLF each end exactly one line; "a\r\nb" yields "a" and then "b". A last line with no
// terminator is still returned.
bool MqoCursor::nextLine(std::string_view& line) {
  if (pos_ >= size_) return false;
  const char* begin = reinterpret_cast<const char*>(data_) + pos_;
  size_t n = 0;
  while (pos_ + n < size_ && begin[n] != '\n' && begin[n] != '\r') ++n;
  line = std::string_view(begin, n);
  pos_ += n;
  if (pos_ < size_) {
    if (data_[pos_] == '\r') {
      ++pos_;
      if (pos_ < size_ && data_[pos_] == '\n') ++pos_;
    } else {
      ++pos_;  // LF
    }
  }
  ++line_;
  return true;
}

const uint8_t* MqoCursor::takeBytes(uint64_t n) {
  // Unlike nextLine, this has no failure state: a short buffer returns null and leaves the
  // position unchanged.
  if (n > size_ - pos_) return nullptr;
  const uint8_t* p = data_ + pos_;
  pos_ += size_t(n);
  return p;
}

bool splitMqoLine(std::string_view line, std::vector<MqoItem>& items) {
  items.clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (isSpace(c)) {
      ++i;
    } else if (c == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) return false;
      // The quotes are dropped. There is no escape syntax, so a quote always ends the string.
      items.push_back({line.substr(i + 1, end - i - 1), {}, true, false});
      i = end + 1;
    } else if (c == '{' || c == '}') {
      items.push_back({line.substr(i, 1), {}, false, false});
      ++i;
    } else if (c == '(') {
      // Arguments belong to the word before; scan to the matching ')'.
      size_t j = i + 1;
      int depth = 1;
      while (j < line.size() && depth > 0) {
        // Parentheses inside quoted text are skipped, so they do not change the depth.
        if (line[j] == '"') {
          size_t end = line.find('"', j + 1);
          if (end == std::string_view::npos) return false;
          j = end + 1;
          continue;
        }
        if (line[j] == '(') ++depth;
        if (line[j] == ')') --depth;
        ++j;
      }
      if (depth != 0) return false;
      // `j` stands one past the closing ')', so the arguments exclude both parentheses; for "(1
      // 2)" at i = 0, j = 5 and args = "1 2".
      std::string_view args = line.substr(i + 1, j - i - 2);
      // Arguments attach only to a bare word that does not already have arguments; otherwise they
      // become an item with empty text, marked as a call.
      if (!items.empty() && !items.back().quoted && !items.back().call && items.back().text != "{" &&
          items.back().text != "}") {
        items.back().call = true;
        items.back().args = args;
      } else {
        items.push_back({{}, args, false, true});
      }
      i = j;
    } else if (c == ')') {
      // A ')' with no opening '(' makes the whole line malformed.
      return false;
    } else {
      size_t j = i;
      while (j < line.size() && !isBreak(line[j]) && line[j] != '"') ++j;
      items.push_back({line.substr(i, j - i), {}, false, false});
      i = j;
    }
  }
  return true;
}

bool splitMqoArgs(std::string_view args, std::vector<std::string_view>& out) {
  out.clear();
  size_t i = 0;
  while (i < args.size()) {
    char c = args[i];
    if (isSpace(c)) {
      ++i;
    } else if (c == '"') {
      size_t end = args.find('"', i + 1);
      if (end == std::string_view::npos) return false;
      out.push_back(args.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t j = i;
      while (j < args.size() && !isSpace(args[j]) && args[j] != '"') ++j;
      out.push_back(args.substr(i, j - i));
      i = j;
    }
  }
  return true;
}

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
// The browser build's C++ library has no floating-point from_chars: the C
// library's strtof (correctly rounded, as from_chars is) reads the same
// grammar, checked here first (digits, one point, an exponent; no hex, no
// spaces, no second sign).
namespace {
bool fromChars(std::string_view t, float& v) {
  size_t i = t.empty() || t[0] != '-' ? 0 : 1;
  size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t start = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i == start) return false;
  }
  // The 128 limit keeps the copy and its terminating NUL inside `text`.
  if (i != t.size() || t.size() >= 128) return false;
  char text[128];
  t.copy(text, t.size());
  text[t.size()] = '\0';
  errno = 0;
  v = std::strtof(text, nullptr);
  // Overflow and underflow are both rejected, matching from_chars' out-of-range error.
  return errno != ERANGE;
}
}  // namespace
#endif

bool parseMqoFloat(std::string_view token, float& out) {
  // from_chars does not accept a leading '+', so it is stripped first; "+1.5" reads as 1.5.
  token = stripPlus(token);
  if (token.empty()) return false;
  float v = 0;
#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
  if (!fromChars(token, v)) return false;
#else
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  if (ec != std::errc() || end != token.data() + token.size()) return false;
#endif
  // Rejects the infinities and NaNs that from_chars accepts as "inf" and "nan".
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parseMqoInt(std::string_view token, int64_t& out) {
  token = stripPlus(token);
  if (token.empty()) return false;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  // A value beyond the int64_t range gives result_out_of_range, and trailing text such as "12a"
  // fails the end check.
  if (ec != std::errc() || end != token.data() + token.size()) return false;
  out = v;
  return true;
}

// Folds only ASCII letters; other bytes, such as CP932 text, must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace pf
