/*
 * Loads model and motion files whole into memory, then passes the bytes to the format reader
 * chosen by the file's extension. The result's path is set only when the reader succeeds, so a
 * failed read leaves it unset. readWholeFile caps the size before allocating anything, and
 * computeBounds derives the box from the finished frames.
 */
#include <algorithm>
#include <fstream>

#include "platform/core/base/data_folder.h"
#include "platform/core/model/model_readers.h"

namespace pf {

namespace {

// Far beyond any model the game ships; keeps a stray path from eating memory.
constexpr std::streamoff MAX_FILE_BYTES = std::streamoff(256) << 20;

// Views the string's bytes in place for the readers, so `s` must outlive every use of the pointer.
const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace

// `dotExt` must be lower case, because only the path's characters are folded; ".PMD" on a path
// matches ".pmd", but never the reverse.
bool hasExtension(const std::string& path, const char* dotExt) {
  const size_t n = std::char_traits<char>::length(dotExt);
  if (path.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = path[path.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != dotExt[i]) return false;
  }
  return true;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  // Opening at the end puts the read position at the file size, so tellg gives the size without a
  // separate seek.
  std::ifstream in(dataFilePath(path), std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  const std::streamoff size = in.tellg();
  // tellg is negative when the stream cannot report a position, as for a directory or pipe; the
  // cap is checked before resize so that a huge file never reserves its size.
  if (size < 0 || size > MAX_FILE_BYTES) {
    error = "cannot read " + path + " (not a regular file, or too large)";
    return false;
  }
  bytes.resize(size_t(size));
  in.seekg(0);
  if (!in.read(bytes.data(), size)) {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

bool readModelFile(const std::string& path, ModelData& out, std::string& error) {
  std::string bytes;
  if (!readWholeFile(path, bytes, error)) return false;
  bool ok = false;
  if (hasExtension(path, ".mqo"))
    ok = readMqo(bytesOf(bytes), bytes.size(), out, error);
  else if (hasExtension(path, ".pmd"))
    ok = readPmd(bytesOf(bytes), bytes.size(), out, error);
  else
    error = "not a model file (.mqo or .pmd)";
  // Set only on success, so a caller reusing `out` after a failure does not see a path on partial
  // data.
  if (ok) out.path = path;
  return ok;
}

bool readMotionFile(const std::string& path, MotionData& out, std::string& error) {
  std::string bytes;
  if (!readWholeFile(path, bytes, error)) return false;
  if (!readVmd(bytesOf(bytes), bytes.size(), out, error)) return false;
  out.path = path;
  return true;
}

void computeBounds(ModelData& model) {
  // Over the vertices that triangles use: points only lines refer to are
  // not drawn.
  bool any = false;
  // With no triangles at all, `lo` and `hi` keep their default values and become the bounds.
  Vec3 lo, hi;
  for (const MeshFrame& f : model.frames)
    for (const Triangle& t : f.triangles)
      for (uint32_t v : t.v) {
        const Vec3 p = f.positions[v];
        // The first used vertex seeds both corners, so the box never includes a value that no
        // vertex has.
        if (!any) lo = hi = p;
        any = true;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
  model.boundsMin = lo;
  model.boundsMax = hi;
}

}  // namespace pf
