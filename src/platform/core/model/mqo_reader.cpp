// Metasequoia text documents (.mqo, format 1.0 to 1.2).
#include <string>
#include <vector>

#include "platform/core/model/binary_reader.h"
#include "platform/core/model/model_readers.h"
#include "platform/core/model/mqo_lexer.h"
#include "platform/core/model/mqo_object.h"
#include "platform/core/model/text_decode.h"

namespace pf {

namespace {

// Reads the document one line at a time through cur_ and re-splits each line into items_. Every
// chunk method is entered with the chunk's header line already split, and returns once the cursor
// is past the matching `}`. Any error goes into the caller's string through fail(), and the false
// result is passed straight up to parse().
class MqoParser {
 public:
  // error_ is a reference to the caller's string, so that string must outlive the parser.
  MqoParser(const uint8_t* data, size_t size, std::string& error) : cur_(data, size), error_(error) {}

  bool parse(ModelData& out);

 private:
  enum class Line { Ok, End, Bad };

  bool fail(const std::string& what) {
    error_ = "line " + std::to_string(cur_.lineNumber()) + ": " + what;
    return false;
  }
  // Names are treated as CP932 unless a CodePage line naming utf8 came earlier. The flag is read
  // at each call, so only names after that line are affected.
  std::string decode(std::string_view raw) const { return utf8_ ? std::string(raw) : cp932ToUtf8(raw); }

  Line next();
  bool nextInChunk(const char* chunk);  // false on end/bad input (error set)
  bool word(size_t i, const char* w) const {
    return i < items_.size() && !items_[i].quoted && equalsNoCase(items_[i].text, w);
  }
  bool opens() const { return !items_.back().quoted && items_.back().text == "{"; }
  bool closes() const { return !items_.front().quoted && items_.front().text == "}"; }
  bool headerCount(int64_t& count);
  bool skipBinaryIfAny();
  bool skipChunk();

  bool checkHeader();
  bool parseMaterials(std::vector<Material>& out);
  bool parseMaterialLine(Material& m);
  bool parseObject(MqoObject& o);
  bool parseVertices(MqoObject& o);
  bool parseBinaryVertices(MqoObject& o);
  bool parseFaces(MqoObject& o);
  bool parseFace(MqoObject& o);
  bool floats(std::string_view args, float* out, size_t count);
  bool intAttribute(int& out, int64_t lo, int64_t hi);
  bool floatAttribute(float& out);

  MqoCursor cur_;
  std::string& error_;
  bool utf8_ = false;
  std::vector<MqoItem> items_;
  std::vector<std::string_view> args_;
};

// Lines that split into no items are passed over. items_ is overwritten by every call, so anything
// taken from it must be used before the next call.
MqoParser::Line MqoParser::next() {
  std::string_view line;
  while (cur_.nextLine(line)) {
    if (!splitMqoLine(line, items_)) return Line::Bad;
    if (!items_.empty()) return Line::Ok;
  }
  return Line::End;
}

// Used inside braces, where running out of data is always an error; `chunk` only names the place
// in the message.
bool MqoParser::nextInChunk(const char* chunk) {
  Line l = next();
  if (l == Line::Bad) return fail("unclosed quote or parenthesis");
  if (l == Line::End) return fail(std::string("file ends inside ") + chunk);
  return true;
}

// The header must be exactly `name count {`, e.g. `vertex 8 {`. Callers compare the count with the
// number of lines they actually read.
bool MqoParser::headerCount(int64_t& count) {
  if (items_.size() != 3 || !parseMqoInt(items_[1].text, count) || count < 0)
    return fail("bad count in chunk header");
  return true;
}

// A line whose last item is an unquoted `[n]` is followed by n raw bytes right after its line
// break; `[96]` consumes 96 bytes. Lines without the marker are left alone and return true. The
// minimum size of 3 requires at least one character between the brackets.
bool MqoParser::skipBinaryIfAny() {
  std::string_view t = items_.back().text;
  if (items_.back().quoted || t.size() < 3 || t.front() != '[' || t.back() != ']') return true;
  int64_t n = 0;
  if (!parseMqoInt(t.substr(1, t.size() - 2), n) || n < 0) return fail("bad binary size");
  if (!cur_.takeBytes(uint64_t(n))) return fail("binary block runs past the end");
  return true;
}

// Called after a line ending in `{`; depth counts open braces until the matching `}`. A line such
// as `} {` closes one level and opens another, so depth is unchanged. Binary islands inside
// skipped chunks are consumed, so their bytes are never read as lines.
bool MqoParser::skipChunk() {
  int depth = 1;
  while (depth > 0) {
    if (!nextInChunk("a chunk")) return false;
    if (closes()) --depth;
    if (opens() && !(closes() && items_.size() == 1)) ++depth;
    if (!skipBinaryIfAny()) return false;
  }
  return true;
}

// The first two lines are read directly rather than through next(), so a blank line before them is
// rejected. Versions from 1.0 up to, but not including, 2.0 pass: 1.1 is accepted and 2.0 fails.
bool MqoParser::checkHeader() {
  std::string_view line;
  if (!cur_.nextLine(line) || !splitMqoLine(line, items_) || items_.size() != 2 || !word(0, "Metasequoia") ||
      !word(1, "Document"))
    return fail("not a Metasequoia document");
  if (!cur_.nextLine(line) || !splitMqoLine(line, items_) || items_.size() != 4 || !word(0, "Format") ||
      !word(2, "Ver"))
    return fail("missing Format line");
  if (!word(1, "Text")) return fail("only the Text format is supported");
  float version = 0;
  if (!parseMqoFloat(items_[3].text, version) || version < 1.0f || version >= 2.0f)
    return fail("unsupported format version");
  return true;
}

// Material and Object chunks are parsed, other `{` chunks are skipped whole, and an Eof word stops
// reading even if more data follows. Objects become frames only after the whole file is read, so
// face material indices are checked against the complete material list.
bool MqoParser::parse(ModelData& out) {
  if (!checkHeader()) return false;
  std::vector<MqoObject> objects;
  for (;;) {
    Line l = next();
    if (l == Line::End) break;
    if (l == Line::Bad) return fail("unclosed quote or parenthesis");
    if (word(0, "Eof")) break;
    // A `}` at top level has no open chunk to close.
    if (closes()) return fail("unexpected }");
    if (word(0, "Material") && opens()) {
      if (!parseMaterials(out.materials)) return false;
    } else if (word(0, "Object") && opens()) {
      objects.emplace_back();
      if (!parseObject(objects.back())) return false;
    } else if (word(0, "CodePage")) {
      // A later CodePage line naming anything else switches decoding back to CP932.
      utf8_ = word(1, "utf8");
    } else if (opens()) {
      if (!skipChunk()) return false;
    } else if (!skipBinaryIfAny()) {
      return false;
    }
  }
  // Frames follow the object order, with hidden objects left out.
  for (MqoObject& o : objects) {
    // Hidden objects are editor helpers (reference shapes, rigs): skipped,
    // and they take no frame number.
    if (o.visible == 0) continue;
    // An index with no matching material, e.g. M(5) when there are three materials, becomes -1.
    for (MqoFace& f : o.faces)
      if (f.material < 0 || size_t(f.material) >= out.materials.size()) f.material = -1;
    // Mirrors are expanded after this clamping, so the mirrored faces inherit the checked index.
    expandMirrors(o);
    out.frames.push_back(buildMqoFrame(o));
  }
  return true;
}

// Exactly `count` numbers are required, so `col(1 1 1)` fails where four are expected. args_ is
// scratch storage reused by every call.
bool MqoParser::floats(std::string_view args, float* out, size_t count) {
  if (!splitMqoArgs(args, args_) || args_.size() != count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!parseMqoFloat(args_[i], out[i])) return false;
  return true;
}

// The line must be exactly `name value`. The range check keeps the cast to int lossless, and the
// message uses the attribute name as it was written.
bool MqoParser::intAttribute(int& out, int64_t lo, int64_t hi) {
  int64_t n = 0;
  if (items_.size() != 2 || !parseMqoInt(items_[1].text, n) || n < lo || n > hi)
    return fail("bad value for " + std::string(items_[0].text));
  out = int(n);
  return true;
}

bool MqoParser::floatAttribute(float& out) {
  if (items_.size() != 2 || !parseMqoFloat(items_[1].text, out))
    return fail("bad value for " + std::string(items_[0].text));
  return true;
}

// Every line up to the `}` is one material. A header such as `Material 2 {` followed by three
// lines fails, but only after all three lines have been read.
bool MqoParser::parseMaterials(std::vector<Material>& out) {
  int64_t count = 0;
  if (!headerCount(count)) return false;
  size_t read = 0;
  for (;;) {
    if (!nextInChunk("Material")) return false;
    if (closes()) break;
    Material m;
    if (!parseMaterialLine(m)) return false;
    out.push_back(std::move(m));
    ++read;
  }
  if (int64_t(read) != count) return fail("Material count does not match its lines");
  return true;
}

// The first item must be a quoted name; bare words and unknown calls after it are ignored.
// Defaults are white with alpha 1, dif 0.8, amb 0.6, emi 0, spc 0 and power 5.
bool MqoParser::parseMaterialLine(Material& m) {
  if (!items_[0].quoted) return fail("material without a name");
  m.name = decode(items_[0].text);
  float col[4] = {1, 1, 1, 1}, dif = 0.8f, amb = 0.6f, emi = 0, spc = 0, power = 5;
  float ambCol[3] = {col[0], col[1], col[2]}, emiCol[3] = {1, 1, 1}, spcCol[3] = {1, 1, 1};
  bool hasAmbCol = false, hasEmiCol = false, hasSpcCol = false;
  for (size_t i = 1; i < items_.size(); ++i) {
    const MqoItem& it = items_[i];
    if (!it.call) continue;
    bool ok = true;
    std::string_view k = it.text;
    if (equalsNoCase(k, "col"))
      ok = floats(it.args, col, 4);
    else if (equalsNoCase(k, "dif"))
      ok = floats(it.args, &dif, 1);
    else if (equalsNoCase(k, "amb"))
      ok = floats(it.args, &amb, 1);
    else if (equalsNoCase(k, "emi"))
      ok = floats(it.args, &emi, 1);
    else if (equalsNoCase(k, "spc"))
      ok = floats(it.args, &spc, 1);
    else if (equalsNoCase(k, "power"))
      ok = floats(it.args, &power, 1);
    else if (equalsNoCase(k, "amb_col"))
      ok = hasAmbCol = floats(it.args, ambCol, 3);
    else if (equalsNoCase(k, "emi_col"))
      ok = hasEmiCol = floats(it.args, emiCol, 3);
    else if (equalsNoCase(k, "spc_col"))
      ok = hasSpcCol = floats(it.args, spcCol, 3);
    else if (equalsNoCase(k, "tex")) {
      // tex takes exactly one argument. Backslashes are replaced after decoding, so only real
      // backslashes in the UTF-8 text change, not CP932 bytes that share their code.
      ok = splitMqoArgs(it.args, args_) && args_.size() == 1;
      if (ok) {
        m.texture = decode(args_[0]);
        for (char& c : m.texture)
          if (c == '\\') c = '/';
      }
    }
    // A recognised parameter with the wrong number of values, or with a value that is not a
    // number, fails the whole file.
    if (!ok) return fail("bad material parameter " + std::string(k));
  }
  // The scalar factors scale the base colour, or the explicit colours of
  // newer files where they are given.
  for (int c = 0; c < 3; ++c) {
    // Example: col(1 0.5 0 1) with dif(0.8) gives diffuse (0.8, 0.4, 0). Adding amb_col(0.2 0.2
    // 0.2) with amb(0.5) gives ambient (0.1, 0.1, 0.1), whatever col is.
    m.diffuse[c] = dif * col[c];
    m.ambient[c] = amb * (hasAmbCol ? ambCol[c] : col[c]);
    m.emissive[c] = emi * (hasEmiCol ? emiCol[c] : col[c]);
    m.specular[c] = spc * (hasSpcCol ? spcCol[c] : col[c]);
  }
  // Alpha comes only from col and is not scaled by any factor.
  m.diffuse[3] = col[3];
  m.power = power;
  return true;
}

// The header must be `Object "name" {`. Attributes may come in any order, and unknown sub-chunks
// are skipped whole.
bool MqoParser::parseObject(MqoObject& o) {
  if (items_.size() != 3 || !items_[1].quoted) return fail("Object without a name");
  o.name = decode(items_[1].text);
  for (;;) {
    if (!nextInChunk("Object")) return false;
    if (closes()) break;
    bool ok = true;
    if (word(0, "vertex") && opens())
      ok = parseVertices(o);
    else if (word(0, "BVertex") && opens())
      ok = parseBinaryVertices(o);
    else if (word(0, "face") && opens())
      ok = parseFaces(o);
    else if (opens())
      ok = skipChunk();
    else if (word(0, "visible"))
      ok = intAttribute(o.visible, 0, INT32_MAX);
    else if (word(0, "shading"))
      ok = intAttribute(o.shading, 0, 1);
    else if (word(0, "mirror"))
      ok = intAttribute(o.mirror, 0, 2);
    else if (word(0, "mirror_axis"))
      ok = intAttribute(o.mirrorAxis, 0, 7);
    else if (word(0, "facet"))
      ok = floatAttribute(o.facet);
    else if (word(0, "mirror_dis"))
      ok = floatAttribute(o.mirrorDistance);
    else
      ok = skipBinaryIfAny();
    if (!ok) return false;
  }
  // Corner indices are checked only once the object is complete, because a face chunk may come
  // before the vertex chunk.
  for (uint32_t c : o.corners)
    if (c >= o.vertices.size()) return fail("face refers to a missing vertex in " + o.name);
  return true;
}

// Each line holds three numbers, e.g. `0.5 -1 2`. Vertices are appended, and the count is checked
// separately for each chunk.
bool MqoParser::parseVertices(MqoObject& o) {
  int64_t count = 0;
  if (!headerCount(count)) return false;
  size_t read = 0;
  for (;;) {
    if (!nextInChunk("vertex")) return false;
    if (closes()) break;
    Vec3 v;
    if (items_.size() != 3 || !parseMqoFloat(items_[0].text, v.x) || !parseMqoFloat(items_[1].text, v.y) ||
        !parseMqoFloat(items_[2].text, v.z))
      return fail("bad vertex");
    o.vertices.push_back(v);
    ++read;
  }
  if (int64_t(read) != count) return fail("vertex count does not match its lines");
  return true;
}

// Inside BVertex, a `Vector n [bytes]` line needs n equal to the chunk count and bytes exactly
// 12n, so 8 vertices need `[96]`. Other lines are skipped, along with any island they announce.
bool MqoParser::parseBinaryVertices(MqoObject& o) {
  int64_t count = 0;
  if (!headerCount(count)) return false;
  int64_t read = 0;
  for (;;) {
    if (!nextInChunk("BVertex")) return false;
    if (closes()) break;
    if (!word(0, "Vector")) {
      if (!skipBinaryIfAny()) return false;
      continue;
    }
    // bytes starts at -1, so a missing or unreadable size can never equal n * 12.
    int64_t n = 0, bytes = -1;
    std::string_view size = items_.size() == 3 ? items_[2].text : std::string_view();
    if (size.size() >= 3 && size.front() == '[' && size.back() == ']')
      parseMqoInt(size.substr(1, size.size() - 2), bytes);
    if (!parseMqoInt(items_[1].text, n) || n != count || bytes != n * 12)
      return fail("bad Vector line in BVertex");
    const uint8_t* raw = cur_.takeBytes(uint64_t(bytes));
    if (!raw) return fail("BVertex data runs past the end");
    ByteReader r(raw, size_t(bytes));
    o.vertices.reserve(o.vertices.size() + size_t(n));
    // ByteReader failures build up silently and are checked once, after the loop.
    for (int64_t i = 0; i < n; ++i) o.vertices.push_back(r.vec3());
    if (r.failed()) return fail("BVertex holds a non-finite number");
    read += n;
  }
  // Each Vector line must carry the full count, so two such lines make read exceed count and fail
  // here.
  if (read != count) return fail("BVertex count does not match its data");
  return true;
}

// Lines that parseFace drops, such as two-corner edges, still count toward the header's count.
bool MqoParser::parseFaces(MqoObject& o) {
  int64_t count = 0;
  if (!headerCount(count)) return false;
  int64_t read = 0;
  for (;;) {
    if (!nextInChunk("face")) return false;
    if (closes()) break;
    if (!parseFace(o)) return false;
    ++read;
  }
  if (read != count) return fail("face count does not match its lines");
  return true;
}

// A line reads like `3 V(0 1 2) M(0) UV(0 0 1 0 1 1)`. Corners are appended directly to o.corners;
// first records where this face starts, so a dropped face can be rolled back.
bool MqoParser::parseFace(MqoObject& o) {
  int64_t n = 0;
  if (items_[0].quoted || !parseMqoInt(items_[0].text, n) || n < 1) return fail("bad face");
  MqoFace face;
  bool hasV = false;
  size_t first = o.corners.size();
  for (size_t i = 1; i < items_.size(); ++i) {
    const MqoItem& it = items_[i];
    if (!it.call) continue;
    if (equalsNoCase(it.text, "V")) {
      if (hasV) return fail("face with two V()");
      if (!splitMqoArgs(it.args, args_) || int64_t(args_.size()) != n)
        return fail("V() does not match the corner count");
      for (std::string_view a : args_) {
        int64_t v = 0;
        // Only the uint32 range is checked here; parseObject checks that each index names an
        // existing vertex.
        if (!parseMqoInt(a, v) || v < 0 || v > int64_t(UINT32_MAX)) return fail("bad vertex index");
        o.corners.push_back(uint32_t(v));
      }
      hasV = true;
    } else if (equalsNoCase(it.text, "M")) {
      int64_t m = -1;
      if (!splitMqoArgs(it.args, args_) || args_.size() != 1 || !parseMqoInt(args_[0], m))
        return fail("bad M()");
      // A negative or oversized material index becomes -1 instead of failing the file.
      face.material = (m < 0 || m > INT32_MAX) ? -1 : int(m);
    } else if (equalsNoCase(it.text, "UV")) {
      // Malformed UVs are dropped, the face is kept.
      if (!splitMqoArgs(it.args, args_) || int64_t(args_.size()) != 2 * n) continue;
      // cornerUvs is always first long when a face starts, so this truncation only discards an
      // earlier UV() on the same line: the last UV() wins. A pair that does not parse becomes (0,
      // 0) on its own.
      o.cornerUvs.resize(first);
      for (size_t k = 0; k + 1 < args_.size(); k += 2) {
        Vec2 uv;
        if (!parseMqoFloat(args_[k], uv.x) || !parseMqoFloat(args_[k + 1], uv.y)) uv = Vec2{};
        o.cornerUvs.push_back(uv);
      }
    }
  }
  if (!hasV) return fail("face without V()");
  // Keeps cornerUvs parallel to corners; a face with no usable UV() gets (0, 0) at every corner.
  o.cornerUvs.resize(o.corners.size());  // missing UVs are (0, 0)
  // Two corners make a line (an edge), not a polygon: not drawn, not hit.
  if (n < 3) {
    // Rolls back both arrays to where this face began; the edge still counts toward parseFaces'
    // total.
    o.corners.resize(first);
    o.cornerUvs.resize(first);
    return true;
  }
  face.first = uint32_t(first);
  face.count = uint32_t(n);
  o.faces.push_back(face);
  return true;
}

}  // namespace

// out is reset at the start and again on failure, so callers never see a half-filled model. Bounds
// are computed only on success, and error stays empty on success.
bool readMqo(const uint8_t* data, size_t size, ModelData& out, std::string& error) {
  out = ModelData{};
  error.clear();
  MqoParser parser(data, size, error);
  if (!parser.parse(out)) {
    out = ModelData{};
    return false;
  }
  computeBounds(out);
  return true;
}

}  // namespace pf
