// assetgen: writes the game's whole asset set (model/, image/, sound/) into a
// folder, or with --check verifies that a folder holds exactly that set.
//
//   assetgen OUTDIR          write (files whose bytes are unchanged are left alone)
//   assetgen --check DIR     exit 1 and list the differences if DIR is not current
//   assetgen --icons OUTDIR  write the application icons (48x48.png, ...)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "asset_set.h"

namespace fs = std::filesystem;
using assetgen::AssetSet;

namespace {

// Reads the whole file as raw bytes into out. It returns false only when the file cannot be
// opened, so a missing file counts as changed in write and as missing in check.
bool readFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Writes to a sibling ".tmp" file first and renames it over the target, so a failed write returns
// false before the target is touched. Parent folders are created as needed.
bool writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  fs::path tmp = p;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes.data(), std::streamsize(bytes.size()))) return false;
  }
  fs::rename(tmp, p);
  return true;
}

// Collects models, pictures and sounds into one set. Icons are not part of it, so check never
// compares them.
AssetSet buildAll() {
  AssetSet set;
  assetgen::addModels(set);
  assetgen::addPictures(set);
  assetgen::addSounds(set);
  return set;
}

int write(const fs::path& dir, const AssetSet& set) {
  int written = 0;
  for (const auto& f : set) {
    std::string old;
    // Files already holding identical bytes are skipped and left untouched; written counts only
    // the files that changed.
    if (readFile(dir / f.path, old) && old == f.bytes) continue;
    if (!writeFile(dir / f.path, f.bytes)) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", (dir / f.path).c_str());
      // Stops at the first failure; files earlier in the set may already have been written.
      return 1;
    }
    ++written;
  }
  std::printf("assetgen: %zu files in %s (%d written)\n", set.size(), dir.c_str(), written);
  return 0;
}

// Regenerates the set in memory and compares in both directions: every expected file must exist
// with equal bytes, and no other file may lie under model/, image/ or sound/.
int check(const fs::path& dir) {
  AssetSet set = buildAll();
  int problems = 0;
  std::set<std::string> expected;
  for (const auto& f : set) {
    expected.insert(f.path);
    std::string old;
    if (!readFile(dir / f.path, old)) {
      std::printf("missing: %s\n", f.path.c_str());
      ++problems;
    } else if (old != f.bytes) {
      std::printf("differs: %s\n", f.path.c_str());
      ++problems;
    }
  }
  for (const char* sub : {"model", "image", "sound"}) {
    std::error_code ec;
    // With an error_code, a missing subfolder gives an empty loop instead of throwing; its
    // expected files have already been reported missing above.
    for (const auto& e : fs::recursive_directory_iterator(dir / sub, ec)) {
      if (e.is_directory()) continue;
      // generic_string uses '/' separators on every platform before the lookup in expected.
      std::string rel = fs::relative(e.path(), dir).generic_string();
      if (!expected.count(rel)) {
        std::printf("extra: %s\n", rel.c_str());
        ++problems;
      }
    }
  }
  if (problems) std::printf("assetgen: %s is not current (%d problems)\n", dir.c_str(), problems);
  else std::printf("assetgen: %s is current (%zu files)\n", dir.c_str(), set.size());
  // Exit status 1 if anything is missing, differs or is extra; otherwise 0.
  return problems ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return check(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) {
    AssetSet icons;
    assetgen::addIcons(icons);
    return write(argv[2], icons);
  }
  // A single argument starting with '-' falls through to the usage text instead of being taken as
  // a folder. Usage errors exit with 2, apart from check's 1.
  if (argc == 2 && argv[1][0] != '-') return write(argv[1], buildAll());
  std::fprintf(stderr, "usage: assetgen OUTDIR | assetgen --check DIR | assetgen --icons OUTDIR\n");
  return 2;
}
