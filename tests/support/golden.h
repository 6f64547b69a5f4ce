// The pinned tables of the tests (the replay's rows and frame marks, the
// sound table, the screen checksums) live in .inc files beside their tests.
// With ZORVANTIKE_GOLDEN_DIR set, each pinned test also writes its table as
// this build makes it into that folder, in the same form, ready to replace
// the one in the sources; `make goldens` (tools/goldens.sh) runs them on
// every build and copies the tables in, printing what changed.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// Named by every failure of a pinned table.
constexpr const char *GoldenHint =
    "after a deliberate change of what the game draws or plays, `make goldens` writes every pinned table afresh";

// The folder to write fresh tables into, or "" when none was asked for.
inline std::string GoldenDir() {
  const char *dir = std::getenv("ZORVANTIKE_GOLDEN_DIR");
  return dir ? dir : "";
}

// Writes `text` as GoldenDir()/name; false when it cannot.
inline bool WriteGoldenFile(const std::string &name, const std::string &text) {
  std::ofstream out(GoldenDir() + "/" + name, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

// A pinned table's file as it is in the sources (path from the top of the
// tree). A test that passes checks that the table it would write is this
// text, so that make goldens shows only what really changed.
inline std::string PinnedFileText(const std::string &path) {
  std::ifstream in(std::string(ZORVANTIKE_SOURCE_DIR) + "/" + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
