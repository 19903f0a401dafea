// A minimal writer of one JSON object per line, for the simulator's trace.
// Keys are written as given (plain ASCII); strings are escaped; floats that
// are not finite are written as null so every line stays valid JSON.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace sim {

class JsonLine {
 public:
  JsonLine() { open('{'); }

  // Closes the top-level object and returns the line (without newline).
  const std::string& finish() {
    while (!kinds_.empty()) close(kinds_.back() == '[' ? ']' : '}');
    return out_;
  }

  void beginObject(const char* key = nullptr) { prefix(key); open('{'); }
  void endObject() { close('}'); }
  void beginArray(const char* key = nullptr) { prefix(key); open('['); }
  void endArray() { close(']'); }

  void field(const char* key, int64_t v) { prefix(key); out_ += std::to_string(v); }
  void field(const char* key, int32_t v) { field(key, int64_t(v)); }
  void field(const char* key, bool v) { prefix(key); out_ += v ? "true" : "false"; }
  void field(const char* key, float v) { prefix(key); number(v); }
  void field(const char* key, const std::string& v) { prefix(key); string(v); }
  void field(const char* key, const char* v) { field(key, std::string(v)); }
  void field(const char* key, pf::Vec3 v) {
    beginArray(key);
    value(v.x);
    value(v.y);
    value(v.z);
    endArray();
  }

  void value(int64_t v) { field(nullptr, v); }
  void value(float v) { field(nullptr, v); }
  void value(const std::string& v) { field(nullptr, v); }

 private:
  void open(char c) {
    out_ += c;
    first_.push_back(true);
    kinds_.push_back(c);
  }
  void close(char c) {
    out_ += c;
    first_.pop_back();
    kinds_.pop_back();
  }
  void prefix(const char* key) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
    if (key) {
      string(key);
      out_ += ':';
    }
  }
  // Nine significant digits give back the same float when read.
  void number(float v) {
    if (!std::isfinite(v)) {
      out_ += "null";
      return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(v));
    out_ += text;
  }
  void string(const std::string& s) {
    out_ += '"';
    for (unsigned char c : s) {
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
          if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out_ += esc;
          } else {
            out_ += char(c);
          }
      }
    }
    out_ += '"';
  }

  std::string out_;
  std::vector<bool> first_;
  std::vector<char> kinds_;
};

}  // namespace sim
