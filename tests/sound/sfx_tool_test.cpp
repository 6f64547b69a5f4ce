/*
 * Runs the built zorvantike-sfx tool as a separate process and compares the files it writes with
 * images rendered in this process by RenderSoundImage. The fixture gives each test its own
 * temporary directory, and Run passes a command line through the shell, leaving the exit code as
 * its result and the error output in messages. The tests cover the seeded set of game sounds, a
 * single preset text, and arguments that must be refused.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "synth_fixture.h"

namespace {

namespace fs = std::filesystem;

// The tool is built beside the game binary.
std::string ToolPath() { return (fs::path(ZORVANTIKE_BINARY).parent_path() / "zorvantike-sfx").string(); }

// Single quotes keep the shell from interpreting the text; nothing is escaped, so the text must
// not contain a single quote itself.
std::string Quoted(const std::string &text) { return "'" + text + "'"; }

// A file that cannot be opened reads as empty, so a missing output shows up as a mismatch in the
// comparison.
std::vector<uint8_t> ReadFile(const fs::path &path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class SfxTool : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(ToolPath())) << "build the zorvantike-sfx target: " << ToolPath();
    char pattern[] = "/tmp/zorvantike-sfx-test-XXXXXX";
    // mkdtemp replaces the X characters in place, which is why pattern is a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the tool with the arguments; returns its exit code, keeps stderr.
  int Run(const std::string &arguments) {
    const fs::path errors = dir / "stderr.txt";
    // The redirection truncates the file on every run, so messages holds only the latest run's
    // output.
    const int status = std::system((Quoted(ToolPath()) + " " + arguments + " 2>" + Quoted(errors)).c_str());
    std::ifstream file(errors);
    messages.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // A tool killed by a signal gives -1, which matches no expected exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
  std::string messages;
};

// With the same seed the tool writes exactly the images the start-up order
// gives, the noise sounds included.
TEST_F(SfxTool, WritesTheTenGameSoundsByteForByte) {
  const fs::path out = dir / "sounds";  // created by the tool
  ASSERT_EQ(Run("--seed 7 " + Quoted(out)), 0) << messages;
  // Seeded once, before the loop: the random state carries over from one sound to the next, so the
  // rendering order matters.
  SeedRandom(7);
  for (int32_t soundId : GameSoundRenderOrder) {
    SCOPED_TRACE(GameSoundPreset(soundId).name);
    std::vector<uint8_t> image;
    RenderSoundImage(GameSoundPreset(soundId).text, image);
    EXPECT_EQ(ReadFile(out / ("sound_" + std::to_string(soundId) + ".wav")), image);
  }
}

// Neither side sets a seed, so the preset used here must render the same without one.
TEST_F(SfxTool, RendersAnyPresetText) {
  const fs::path file = dir / "blip.wav";
  const char *text = GameSoundPreset(4).text;
  ASSERT_EQ(Run("--preset " + Quoted(text) + " " + Quoted(file)), 0) << messages;
  std::vector<uint8_t> image;
  RenderSoundImage(text, image);
  EXPECT_EQ(ReadFile(file), image);
}

TEST_F(SfxTool, FailsClearlyOnBadArguments) {
  const std::string good = Quoted(GameSoundPreset(1).text);
  // A regular file used as a parent directory makes creation fail whatever the user's permissions.
  const std::string blocker = (dir / "plain-file").string();
  std::ofstream(blocker) << "x";
  const struct {
    const char *name;
    std::string arguments;
    // 2 for a malformed command line, 1 when the preset text or the output is at fault.
    int exitCode;
    const char *message;
  } cases[] = {
      {"no argument", "", 2, "missing the output directory"},
      {"preset without a file", "--preset " + good, 2, "--preset needs a preset text and an output file"},
      {"seed without a number", "--seed", 2, "--seed needs a number"},
      {"seed that is not a number", "--seed x " + Quoted(dir.string()), 2, "--seed needs a non-negative"},
      {"unknown option", "--loud " + Quoted(dir.string()), 2, "unknown option --loud"},
      {"short preset text", "--preset " + Quoted(std::string(GameSoundPreset(1).text).substr(0, 100)) + " " +
                                Quoted((dir / "a.wav").string()), 1, "not a preset text"},
      {"bad character", "--preset '" + std::string(131, '*') + "=' " + Quoted((dir / "a.wav").string()), 1,
       "not a preset text"},
      {"unwritable file", "--preset " + good + " " + Quoted(blocker + "/a.wav"), 1, "cannot write"},
      {"unwritable directory", Quoted(blocker + "/sounds"), 1, "cannot create"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.arguments), c.exitCode);
    EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
  }
  // Both rejected preset texts named this file, and neither may leave it behind.
  EXPECT_FALSE(fs::exists(dir / "a.wav"));
}

}  // namespace
