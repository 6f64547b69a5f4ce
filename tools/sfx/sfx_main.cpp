// zorvantike-sfx: renders sound presets into WAV files, the same images the
// game registers at start-up.
//
//   zorvantike-sfx [--seed N] DIR                   DIR/sound_1.wav ... DIR/sound_10.wav
//   zorvantike-sfx [--seed N] --preset TEXT FILE.wav  any preset text
//
// Without --seed the noise differs from run to run, as in the game.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "data/sound_presets.h"
#include "base/random.h"
#include "sound/preset.h"
#include "sound/render_sound.h"

namespace {

constexpr int ExitFailure = 1;
// Separates a wrong command line from work that failed, so scripts can tell them apart.
constexpr int ExitUsage = 2;

// Hands back the exit code, so main can report and leave in one return statement.
int Usage(const char *problem) {
  std::fprintf(stderr,
               "zorvantike-sfx: %s\n"
               "usage: zorvantike-sfx [--seed N] DIR\n"
               "         writes the ten game sounds as DIR/sound_1.wav ... DIR/sound_10.wav\n"
               "       zorvantike-sfx [--seed N] --preset TEXT FILE.wav\n"
               "         renders one preset text (132 base64 characters ending in \"=\")\n",
               problem);
  return ExitUsage;
}

bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "zorvantike-sfx: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Kept at once because fclose may overwrite errno; the message then uses the error of whichever
  // call failed.
  const int writeError = errno;
  // fclose comes first in the condition so that the file is closed even after a short write. Data
  // still buffered is written there, so its failure counts as well.
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "zorvantike-sfx: cannot write %s: %s\n", path.c_str(),
                 std::strerror(written ? errno : writeError));
    return false;
  }
  return true;
}

// In the game's start-up order, so that a seeded run draws the same noise.
int WriteGameSounds(const std::string &directory) {
  std::error_code error;
  // A directory that already exists is no error, and with the error_code argument a failure is
  // reported there instead of thrown.
  std::filesystem::create_directories(directory, error);
  if (error) {
    std::fprintf(stderr, "zorvantike-sfx: cannot create %s: %s\n", directory.c_str(), error.message().c_str());
    return ExitFailure;
  }
  std::vector<uint8_t> image;
  for (int32_t soundId : GameSoundRenderOrder) {
    RenderSoundImage(GameSoundPreset(soundId).text, image);
    // The first failed write ends the run; files written before it stay.
    if (!WriteFile(directory + "/sound_" + std::to_string(soundId) + ".wav", image)) return ExitFailure;
  }
  return EXIT_SUCCESS;
}

int WritePreset(const char *text, const std::string &path) {
  // Checked before rendering, so a bad text leaves no file behind. 98 bytes are 32 groups of three
  // and two over, which makes 33 groups of four characters with a single "=" at the end.
  if (!IsPresetText(text)) {
    std::fprintf(stderr,
                 "zorvantike-sfx: not a preset text: \"%s\"\n"
                 "  a preset is the base64 of 98 bytes: 132 characters of A-Z a-z 0-9 + /, the last one \"=\"\n",
                 text);
    return ExitFailure;
  }
  std::vector<uint8_t> image;
  RenderSoundImage(text, image);
  return WriteFile(path, image) ? EXIT_SUCCESS : ExitFailure;
}

bool ParseSeed(const char *text, uint64_t &seed) {
  // strtoull would accept both: it reads "-1" as the largest 64-bit value, and an empty text would
  // look fully consumed.
  if (*text == '\0' || *text == '-') return false;
  char *end = nullptr;
  // strtoull sets errno on overflow but never clears it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  seed = std::strtoull(text, &end, 10);
  // Trailing characters fail too: "12x" stops at the x.
  return errno == 0 && *end == '\0';
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<const char *> args(argv + 1, argv + argc);
  // --seed is recognised only as the first argument; later on it is treated like any other word.
  if (!args.empty() && std::strcmp(args[0], "--seed") == 0) {
    uint64_t seed = 0;
    if (args.size() < 2) return Usage("--seed needs a number");
    if (!ParseSeed(args[1], seed)) return Usage("--seed needs a non-negative whole number");
    // Must come before any rendering, which draws its noise from the seeded generator.
    SeedRandom(seed);
    // Dropping both words lets the checks below see the same layout with or without a seed.
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return Usage("missing the output directory");
  if (std::strcmp(args[0], "--preset") == 0) {
    if (args.size() != 3) return Usage("--preset needs a preset text and an output file");
    return WritePreset(args[1], args[2]);
  }
  // Comes after the --preset test, so anything else with a leading dash is refused; a directory of
  // such a name can be given as ./-name.
  if (args[0][0] == '-') return Usage((std::string("unknown option ") + args[0]).c_str());
  if (args.size() != 1) return Usage("too many arguments");
  return WriteGameSounds(args[0]);
}
