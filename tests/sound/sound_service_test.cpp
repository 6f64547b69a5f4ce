// The sound service on real SDL audio: the dummy driver for the channels'
// bookkeeping, the disk driver to hear exactly what the device plays.
#include "sound/sound_service.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/sound_service_hooks.h"

// The sanitizers reserve address space of their own, so a test that caps
// it runs only in plain builds. Clang tells of them by __has_feature, gcc
// by its macros.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZV_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZV_SANITIZED 1
#endif
#endif

namespace {

constexpr int32_t DeviceRate = 44100;
constexpr double Pi = 3.14159265358979323846;

// Images laid out as the renderer writes them: 46 bytes of header with a
// format body of 18 bytes, then the samples.
std::vector<uint8_t> WaveImage(int32_t rate, int32_t channels, int32_t bits, const std::vector<int16_t> &samples) {
  uint32_t sampleBytes = bits == 8 ? 1 : 2;
  uint32_t dataSize = static_cast<uint32_t>(samples.size()) * sampleBytes;
  std::vector<uint8_t> image;
  auto tag = [&](const char *text) { image.insert(image.end(), text, text + 4); };
  auto u16 = [&](uint32_t v) {
    image.push_back(static_cast<uint8_t>(v));
    image.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  tag("RIFF"), u32(38 + dataSize), tag("WAVE");
  tag("fmt "), u32(18), u16(1), u16(channels), u32(rate), u32(rate * channels * sampleBytes);
  u16(channels * sampleBytes), u16(bits), u16(0);
  tag("data"), u32(dataSize);
  for (int16_t s : samples) {
    if (bits == 8) {
      image.push_back(static_cast<uint8_t>((s + 32768) >> 8));
    } else {
      u16(static_cast<uint16_t>(s));
    }
  }
  return image;
}

// `cycles` periods of a cosine over `frames`; a second channel plays it
// inverted, so that a swap or a mix-down of the channels shows.
std::vector<int16_t> CosineTone(int64_t frames, int32_t channels, double cycles, double amplitude) {
  std::vector<int16_t> samples;
  for (int64_t n = 0; n < frames; ++n) {
    double value = amplitude * std::cos(2 * Pi * cycles * n / frames);
    samples.push_back(static_cast<int16_t>(std::lround(value)));
    if (channels == 2) samples.push_back(static_cast<int16_t>(-std::lround(value)));
  }
  return samples;
}

std::vector<uint8_t> ToneImage(int32_t rate = DeviceRate, int64_t frames = 1000) {
  return WaveImage(rate, 1, 16, CosineTone(frames, 1, 10, 8000));
}

void Register(int32_t number, const std::vector<uint8_t> &image) {
  RegisterSound(number, image.data(), static_cast<int32_t>(image.size()));
}

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char *name, const char *value) : name_(name) {
    const char *old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

bool WaitFor(const std::function<bool()> &condition, uint32_t timeoutMs) {
  for (uint32_t start = SDL_GetTicks(); !condition();) {
    if (SDL_GetTicks() - start > timeoutMs) return false;
    SDL_Delay(1);
  }
  return true;
}

// --- The channels, on the dummy driver -------------------------------------

class SoundServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // ctest sets it; a bare run too
    ASSERT_EQ(1, OpenSoundService());
    Register(1, ToneImage());
    Register(2, ToneImage(22050));
  }
  void TearDown() override { CloseSoundService(); }
};

enum class Act { Start, Silence };
struct Step {
  Act act;
  int32_t number;
  int32_t flags;
};
struct ChannelRow {
  const char *name;
  std::vector<Step> steps;
  int32_t busy;
};

constexpr int32_t Loop = SoundFlagLoop;
constexpr int32_t LoopOverlap = SoundFlagLoop | SoundFlagOverlap;

// Looped sounds keep their channels, so the count after the steps is what
// the steps left playing. Sounds 1 and 2 are held, 3 is not.
const ChannelRow ChannelRows[] = {
    {"StartingAgainRestarts", {{Act::Start, 1, Loop}, {Act::Start, 1, Loop}, {Act::Start, 1, 0}}, 1},
    {"OverlapPlaysCopies", {{Act::Start, 1, LoopOverlap}, {Act::Start, 1, LoopOverlap}, {Act::Start, 1, LoopOverlap}}, 3},
    {"RestartStopsEveryCopy", {{Act::Start, 1, LoopOverlap}, {Act::Start, 1, LoopOverlap}, {Act::Start, 1, Loop}}, 1},
    {"RestartLeavesOtherSounds", {{Act::Start, 2, Loop}, {Act::Start, 1, Loop}, {Act::Start, 1, Loop}}, 2},
    {"SilenceStopsOnlyThatSound", {{Act::Start, 1, Loop}, {Act::Start, 2, Loop}, {Act::Silence, 1, 0}}, 1},
    {"SilenceStopsEveryCopy", {{Act::Start, 1, LoopOverlap}, {Act::Start, 1, LoopOverlap}, {Act::Silence, 1, 0}}, 0},
    {"NothingHeldPlaysNothing", {{Act::Start, 3, Loop}, {Act::Start, 3, LoopOverlap}}, 0},
    {"NumbersOutsideTheTable", {{Act::Start, -1, Loop}, {Act::Start, 256, Loop}, {Act::Silence, -1, 0}}, 0},
};

void PrintTo(const ChannelRow &row, std::ostream *out) { *out << row.name; }

class ChannelTest : public SoundServiceTest, public testing::WithParamInterface<ChannelRow> {};

TEST_P(ChannelTest, LeavesTheExpectedChannelsBusy) {
  for (const Step &step : GetParam().steps) {
    if (step.act == Act::Start) {
      StartSound(step.number, step.flags);
    } else {
      SilenceSound(step.number);
    }
  }
  EXPECT_EQ(GetParam().busy, BusySoundChannels());
}

INSTANTIATE_TEST_SUITE_P(Steps, ChannelTest, testing::ValuesIn(ChannelRows),
                         [](const testing::TestParamInfo<ChannelRow> &info) { return info.param.name; });

TEST_F(SoundServiceTest, AllChannelsBusyRefuseFurtherStarts) {
  for (int32_t k = 0; k < SoundChannelCount + 1; ++k) StartSound(1, LoopOverlap);
  EXPECT_EQ(SoundChannelCount, BusySoundChannels());
  StartSound(2, Loop);
  EXPECT_EQ(SoundChannelCount, BusySoundChannels());
  // A restart frees the copies first, so it finds a channel.
  StartSound(1, Loop);
  EXPECT_EQ(1, BusySoundChannels());
  StartSound(2, Loop);
  EXPECT_EQ(2, BusySoundChannels());
}

TEST_F(SoundServiceTest, ASoundThatEndsFreesItsChannel) {
  StartSound(1, 0);  // 1000 frames, about 23 ms
  EXPECT_EQ(1, BusySoundChannels());
  EXPECT_TRUE(WaitFor([] { return BusySoundChannels() == 0; }, 5000));
}

TEST_F(SoundServiceTest, RegisteringAgainSilencesThePlayingSound) {
  StartSound(1, Loop);
  StartSound(2, Loop);
  Register(1, ToneImage(8000));
  EXPECT_EQ(1, BusySoundChannels());  // only sound 2 still plays
  StartSound(1, Loop);
  EXPECT_EQ(2, BusySoundChannels());
}

TEST_F(SoundServiceTest, ImageWithoutDataEmptiesTheNumber) {
  StartSound(1, Loop);
  Register(1, WaveImage(DeviceRate, 1, 16, {}));  // the renderer's 46-byte image of no sound
  EXPECT_EQ(0, BusySoundChannels());
  StartSound(1, Loop);
  EXPECT_EQ(0, BusySoundChannels());
}

TEST_F(SoundServiceTest, TopNumberOfTheTableHoldsASound) {
  Register(255, ToneImage());
  Register(256, ToneImage());
  StartSound(255, Loop);
  StartSound(256, Loop);
  EXPECT_EQ(1, BusySoundChannels());
}

// --- Images that must not be held ---------------------------------------

void PutU32(std::vector<uint8_t> &image, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
void PutU16(std::vector<uint8_t> &image, size_t at, uint32_t value) {
  image[at] = static_cast<uint8_t>(value);
  image[at + 1] = static_cast<uint8_t>(value >> 8);
}

struct BadImageRow {
  const char *name;
  std::function<void(std::vector<uint8_t> &)> spoil;  // the image is cut to its size afterwards
};

// The good image: 1000 mono 16-bit frames, 2046 bytes, data size at 42.
const BadImageRow BadImageRows[] = {
    {"Empty", [](std::vector<uint8_t> &image) { image.clear(); }},
    {"HeaderCutShort", [](std::vector<uint8_t> &image) { image.resize(30); }},
    {"HeaderWithoutDataSize", [](std::vector<uint8_t> &image) { image.resize(44); }},
    {"OneByteOfDataMissing", [](std::vector<uint8_t> &image) { image.pop_back(); }},
    {"DataSizePastTheEnd", [](std::vector<uint8_t> &image) { PutU32(image, 42, 2002); }},
    {"DataSizeWrapsAround", [](std::vector<uint8_t> &image) { PutU32(image, 42, 0xFFFFFFFE); }},
    {"FormatSizeWrapsAround", [](std::vector<uint8_t> &image) { PutU32(image, 16, 0xFFFFFFF0); }},
    {"FormatSizePastTheEnd", [](std::vector<uint8_t> &image) { PutU32(image, 16, 4000); }},
    {"FormatSizeTooSmall", [](std::vector<uint8_t> &image) { PutU32(image, 16, 4); }},
    {"BigEndianRifx", [](std::vector<uint8_t> &image) { image[3] = 'X'; }},
    {"NotWave", [](std::vector<uint8_t> &image) { image[8] = 'A'; }},
    {"NoFormatChunk", [](std::vector<uint8_t> &image) { std::memcpy(&image[12], "LIST", 4); }},
    {"NoDataChunkAfterFormat", [](std::vector<uint8_t> &image) { std::memcpy(&image[38], "fact", 4); }},
    {"ZeroChannels", [](std::vector<uint8_t> &image) { PutU16(image, 22, 0); }},
    {"ZeroRate", [](std::vector<uint8_t> &image) { PutU32(image, 24, 0); }},
    {"RateBeyondReason", [](std::vector<uint8_t> &image) { PutU32(image, 24, 0xFFFFFFFF); }},
    {"OddSizeFor16Bit", [](std::vector<uint8_t> &image) { PutU32(image, 42, 1999); }},
    {"StereoDataNotWholeFrames", [](std::vector<uint8_t> &image) {
       PutU16(image, 22, 2);
       PutU32(image, 42, 1998);
     }},
};

void PrintTo(const BadImageRow &row, std::ostream *out) { *out << row.name; }

class BadImageTest : public SoundServiceTest, public testing::WithParamInterface<BadImageRow> {};

TEST_P(BadImageTest, IsNotHeldAndLeavesTheNumberAsItWas) {
  std::vector<uint8_t> image = ToneImage();
  GetParam().spoil(image);
  // A buffer of exactly the image's size, so that a read past it is caught
  // by the address sanitizer.
  std::vector<uint8_t> exact(image.begin(), image.end());
  RegisterSound(3, exact.empty() ? nullptr : exact.data(), static_cast<int32_t>(exact.size()));
  RegisterSound(1, exact.data(), static_cast<int32_t>(exact.size()));
  StartSound(3, Loop);
  EXPECT_EQ(0, BusySoundChannels());  // nothing under 3
  StartSound(1, Loop);
  EXPECT_EQ(1, BusySoundChannels());  // sound 1 as it was before
}

INSTANTIATE_TEST_SUITE_P(Images, BadImageTest, testing::ValuesIn(BadImageRows),
                         [](const testing::TestParamInfo<BadImageRow> &info) { return info.param.name; });

// Headers whose conversion would pass the limits, checked on the declared
// sizes: a 6 MB image at 1000 Hz would be 529 MB at the device format, a
// stereo one of 1.4 MB at 1009 Hz more work than the resampler may do. Sound 1
// stays as it was.
TEST_F(SoundServiceTest, ImagesBeyondTheConversionLimitsAreNotHeld) {
  struct Oversized {
    int32_t rate, channels;
    int64_t frames;
  };
  for (Oversized row : {Oversized{1000, 1, 3000000}, Oversized{1009, 2, 360000}}) {
    std::vector<uint8_t> image = WaveImage(row.rate, row.channels, 16, std::vector<int16_t>(row.frames * row.channels, 1000));
    Register(3, image);
    Register(1, image);
    StartSound(3, Loop);
    EXPECT_EQ(0, BusySoundChannels()) << row.rate << " Hz";
    StartSound(1, Loop);
    EXPECT_EQ(1, BusySoundChannels()) << row.rate << " Hz";
    SilenceSound(1);
  }
}

TEST_F(SoundServiceTest, LengthIsTheImageNotJustItsData) {
  std::vector<uint8_t> image = ToneImage();
  RegisterSound(3, image.data(), 2000);  // what the data size alone would be
  StartSound(3, Loop);
  EXPECT_EQ(0, BusySoundChannels());
  RegisterSound(3, image.data(), static_cast<int32_t>(image.size()));
  StartSound(3, Loop);
  EXPECT_EQ(1, BusySoundChannels());
  RegisterSound(4, image.data(), -1);
  StartSound(4, Loop);
  EXPECT_EQ(1, BusySoundChannels());
}

// --- Opening and closing --------------------------------------------------

class SoundLifecycleTest : public testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
  void TearDown() override { CloseSoundService(); }
};

TEST_F(SoundLifecycleTest, ClosedServiceIgnoresEveryCall) {
  std::vector<uint8_t> image = ToneImage();
  Register(1, image);
  StartSound(1, Loop);
  SilenceSound(1);
  CloseSoundService();
  EXPECT_EQ(0, BusySoundChannels());
  EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO));
  // What was registered while closed is not held afterwards.
  ASSERT_EQ(1, OpenSoundService());
  StartSound(1, Loop);
  EXPECT_EQ(0, BusySoundChannels());
}

TEST_F(SoundLifecycleTest, CloseReleasesEverySoundAndQuitsAudio) {
  ASSERT_EQ(1, OpenSoundService());
  EXPECT_NE(0u, SDL_WasInit(SDL_INIT_AUDIO));
  Register(1, ToneImage());
  StartSound(1, Loop);
  EXPECT_EQ(1, BusySoundChannels());
  CloseSoundService();
  EXPECT_EQ(0, BusySoundChannels());
  EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO));
  ASSERT_EQ(1, OpenSoundService());
  StartSound(1, Loop);
  EXPECT_EQ(0, BusySoundChannels());
}

TEST_F(SoundLifecycleTest, OpeningAnOpenServiceKeepsItsSounds) {
  ASSERT_EQ(1, OpenSoundService());
  Register(1, ToneImage());
  EXPECT_EQ(1, OpenSoundService());
  StartSound(1, Loop);
  EXPECT_EQ(1, BusySoundChannels());
}

TEST_F(SoundLifecycleTest, StaysClosedWithoutAnAudioDriver) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  EXPECT_EQ(0, OpenSoundService());
  EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO));
  Register(1, ToneImage());
  StartSound(1, Loop);
  EXPECT_EQ(0, BusySoundChannels());
}

std::atomic<int> ForeignCallbacks{0};
void ForeignCallback(void *, Uint8 *stream, int length) {
  std::memset(stream, 0, static_cast<size_t>(length));
  ++ForeignCallbacks;
}

// When the device is already someone else's, opening fails and leaves that
// device and the audio subsystem running.
TEST_F(SoundLifecycleTest, FailedOpenLeavesSdlAudioAsItWas) {
  ASSERT_EQ(0, SDL_Init(SDL_INIT_AUDIO));
  SDL_AudioSpec foreign;
  std::memset(&foreign, 0, sizeof foreign);
  foreign.freq = 22050;
  foreign.format = AUDIO_S16SYS;
  foreign.channels = 1;
  foreign.samples = 256;
  foreign.callback = ForeignCallback;
  ASSERT_EQ(0, SDL_OpenAudio(&foreign, nullptr));
  SDL_PauseAudio(0);
  EXPECT_EQ(0, OpenSoundService());
  EXPECT_NE(0u, SDL_WasInit(SDL_INIT_AUDIO));
  int before = ForeignCallbacks;
  EXPECT_TRUE(WaitFor([before] { return ForeignCallbacks > before + 2; }, 5000));
  CloseSoundService();  // closed: must not close the other device
  before = ForeignCallbacks;
  EXPECT_TRUE(WaitFor([before] { return ForeignCallbacks > before + 2; }, 5000));
  SDL_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The game's quit exit calls SDL_Quit before it closes the service.
TEST_F(SoundLifecycleTest, ClosesCleanlyAfterSdlQuit) {
  ASSERT_EQ(1, OpenSoundService());
  Register(1, ToneImage());
  StartSound(1, Loop);
  SDL_Quit();
  CloseSoundService();
  EXPECT_EQ(0, BusySoundChannels());
  EXPECT_EQ(1, OpenSoundService());
}

// Closing releases every number, whatever it held, and leaves the service
// ready to open again and work.
TEST_F(SoundLifecycleTest, CloseReleasesEveryNumberAndReopens) {
  ASSERT_EQ(1, OpenSoundService());
  for (int32_t number = 1; number <= 4; ++number) Register(number, ToneImage(8000, 8000));
  StartSound(1, Loop);
  CloseSoundService();
  EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO));
  ASSERT_EQ(1, OpenSoundService());
  for (int32_t number = 1; number <= 4; ++number) StartSound(number, Loop);
  EXPECT_EQ(0, BusySoundChannels()) << "a sound outlived the close";
  Register(2, ToneImage(8000, 8000));
  Register(3, ToneImage());
  StartSound(2, Loop);
  StartSound(3, Loop);
  EXPECT_EQ(2, BusySoundChannels());
}

// --- Conversions that fail ------------------------------------------------

#ifndef ZV_SANITIZED
// In a child process whose address space is capped just above what it
// uses: the image fits, what it becomes at the device's format (over 64
// MB) does not. Number 1 holds a short sound (23 ms) before, and
// the image is registered under it, then started once and, 300 ms later,
// started looped. The exit code is what plays after the first start (1:
// the image, still playing) plus twice what plays after the second (1:
// something is held). Without the cap the image plays for minutes: 3.
int32_t HeldAfterRegisteringUnderACap(int64_t frames, bool cap) {
  pid_t child = fork();
  if (child == 0) {
    if (OpenSoundService() != 1) _exit(10);
    const std::vector<uint8_t> large = ToneImage(1000, frames);
    Register(1, ToneImage());  // 1000 frames, 23 ms
    if (cap) {
      std::ifstream status("/proc/self/statm");
      long pages = 0;
      status >> pages;
      rlimit limit{};
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (64 << 20);
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(11);
    }
    Register(1, large);
    StartSound(1, 0);
    SDL_Delay(300);
    int32_t first = BusySoundChannels();
    StartSound(1, SoundFlagLoop);
    _exit(first + 2 * BusySoundChannels());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The image fits, what it becomes at the device's format does not: 0.9 MB
// and 1.2 MB of data at 1000 Hz are 79 and 106 MB at 44100 Hz stereo. The
// conversion finds out before the number lets go of its sound.
TEST_F(SoundLifecycleTest, AConversionThatFailsLeavesTheNumberAsItWas) {
  for (int64_t frames : {450000, 600000}) {
    EXPECT_EQ(3, HeldAfterRegisteringUnderACap(frames, false)) << frames << " frames play for minutes";
    EXPECT_EQ(2, HeldAfterRegisteringUnderACap(frames, true)) << frames << " frames: the short sound, ended and held";
  }
}
#endif

// --- What the device plays, through the disk driver ------------------------

// The disk driver writes every mixed buffer to a file; a 1 ms pause between
// buffers runs it at about eleven times real time.
class SoundCaptureTest : public testing::Test {
 protected:
  void SetUp() override {
    char path[] = "/tmp/zv_sound_capture_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = path;
    file_ = std::make_unique<ScopedEnv>("SDL_DISKAUDIOFILE", path);
    ASSERT_EQ(1, OpenSoundService());
  }
  void TearDown() override {
    CloseSoundService();
    std::remove(path_.c_str());
  }

  int64_t CapturedBytes() const {
    struct stat status;
    return stat(path_.c_str(), &status) == 0 ? status.st_size : 0;
  }
  // Frames that the driver has written but the file does not show yet: at
  // most what the stream's buffer holds, which the C library sizes to the
  // file's block.
  int64_t BufferedFrames() const {
    struct stat status;
    return stat(path_.c_str(), &status) == 0 ? status.st_blksize / 4 : 0;
  }
  // The device has written at least `frames` more frames.
  void WaitForFrames(int64_t frames) {
    int64_t target = CapturedBytes() + frames * 4;
    ASSERT_TRUE(WaitFor([&] { return CapturedBytes() >= target; }, 10000));
  }
  // Every channel is free and the buffers mixed last have reached the file.
  void WaitUntilQuiet() {
    ASSERT_TRUE(WaitFor([] { return BusySoundChannels() == 0; }, 10000));
    WaitForFrames(8 * 512);
  }
  // Closes the device and returns what it played: interleaved stereo.
  std::vector<int16_t> Capture() {
    CloseSoundService();
    std::ifstream in(path_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

 private:
  ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
  ScopedEnv delay_{"SDL_DISKAUDIODELAY", "1"};
  std::unique_ptr<ScopedEnv> file_;
  std::string path_;
};

// First and last frame with any sample not zero; first is -1 when silent.
struct Span {
  int64_t first = -1, last = -1;
  int64_t Frames() const { return last - first + 1; }
};

Span SoundingFrames(const std::vector<int16_t> &capture) {
  Span span;
  for (size_t j = 0; j * 2 < capture.size(); ++j) {
    if (capture[2 * j] == 0 && capture[2 * j + 1] == 0) continue;
    if (span.first < 0) span.first = static_cast<int64_t>(j);
    span.last = static_cast<int64_t>(j);
  }
  return span;
}

int16_t Peak(const std::vector<int16_t> &capture) {
  int32_t peak = 0;
  for (int16_t s : capture) peak = std::max(peak, std::abs(int32_t{s}));
  return static_cast<int16_t>(peak);
}

struct CaptureRow {
  const char *name;
  int32_t rate, channels, bits;
  int64_t frames;
  double cycles;
  int64_t heardFrames;  // round(frames * 44100 / rate)
  double minSnrDb;
  int32_t shift;        // bytes past an aligned address the image starts at
};

// Tones of about 500 Hz and a tenth of a second. 8-bit samples carry their
// own rounding noise, about 44 dB below this tone. An image at an odd
// address has its 16-bit samples there too.
constexpr CaptureRow CaptureRows[] = {
    {"8000Hz", 8000, 1, 16, 1001, 62, 5518, 75.0, 0},  // 5518.01
    {"11025Hz", 11025, 1, 16, 1001, 45, 4004, 75.0, 0},
    {"22050Hz", 22050, 1, 16, 2001, 45, 4002, 75.0, 0},
    {"32000Hz", 32000, 1, 16, 3001, 47, 4136, 75.0, 0},  // 4135.75
    {"44100Hz", 44100, 1, 16, 4001, 45, 4001, 75.0, 0},
    {"48000Hz", 48000, 1, 16, 4801, 50, 4411, 75.0, 0},  // 4410.92
    {"8000Hz8Bit", 8000, 1, 8, 1001, 62, 5518, 35.0, 0},
    {"22050HzStereo", 22050, 2, 16, 2001, 45, 4002, 75.0, 0},
    {"1009Hz", 1009, 1, 16, 505, 100, 22072, 75.0, 0},   // 22071.85; 200 Hz
    {"7350Hz", 7350, 1, 16, 735, 50, 4410, 75.0, 0},
    {"96000Hz", 96000, 1, 16, 9601, 50, 4410, 75.0, 0},  // 4410.46
    {"22050HzOddAddress", 22050, 1, 16, 2001, 45, 4002, 75.0, 1},
    {"44100HzOddAddress", 44100, 1, 16, 4001, 45, 4001, 75.0, 1},
    {"22050HzStereoOddAddress", 22050, 2, 16, 2001, 45, 4002, 75.0, 1},
};

constexpr double ToneAmplitude = 16000.0;

void PrintTo(const CaptureRow &row, std::ostream *out) { *out << row.name; }

class CaptureRowTest : public SoundCaptureTest, public testing::WithParamInterface<CaptureRow> {};

// A sound of N frames at R Hz lasts N / R seconds and keeps its pitch: the
// capture holds exactly round(N * 44100 / R) sounding frames of the tone.
TEST_P(CaptureRowTest, PlaysAtTheDeclaredRate) {
  const CaptureRow &row = GetParam();
  std::vector<uint8_t> image = WaveImage(row.rate, row.channels, row.bits, CosineTone(row.frames, row.channels, row.cycles, ToneAmplitude));
  std::vector<uint8_t> placed(row.shift + image.size());
  std::copy(image.begin(), image.end(), placed.begin() + row.shift);
  RegisterSound(1, placed.data() + row.shift, static_cast<int32_t>(image.size()));
  StartSound(1, 0);
  WaitUntilQuiet();
  std::vector<int16_t> capture = Capture();
  Span span = SoundingFrames(capture);
  ASSERT_GE(span.first, 0) << "nothing played";
  EXPECT_EQ(row.heardFrames, span.Frames());

  int64_t crossings = 0;
  for (int64_t j = span.first + 1; j <= span.last; ++j) crossings += (capture[2 * j] < 0) != (capture[2 * j - 2] < 0);
  double heardHz = crossings / 2.0 * DeviceRate / static_cast<double>(span.Frames());
  double declaredHz = row.cycles * row.rate / static_cast<double>(row.frames);
  EXPECT_NEAR(declaredHz, heardHz, declaredHz * 0.02);

  // Both device channels against the tone at the device rate, away from
  // the ringing of the ends.
  int64_t edge = 40 * DeviceRate / std::min(row.rate, DeviceRate) + 2;
  double rightSign = row.channels == 2 ? -1.0 : 1.0;
  double signal = 0.0, error[2] = {0.0, 0.0};
  for (int64_t j = edge; j < span.Frames() - edge; ++j) {
    double ideal = ToneAmplitude * std::cos(2 * Pi * row.cycles * j * row.rate / (row.frames * double{DeviceRate}));
    int64_t at = 2 * (span.first + j);
    signal += ideal * ideal;
    error[0] += std::pow(capture[at] - ideal, 2);
    error[1] += std::pow(capture[at + 1] - rightSign * ideal, 2);
  }
  EXPECT_GE(10 * std::log10(signal / error[0]), row.minSnrDb) << "left";
  EXPECT_GE(10 * std::log10(signal / error[1]), row.minSnrDb) << "right";
}

INSTANTIATE_TEST_SUITE_P(Rates, CaptureRowTest, testing::ValuesIn(CaptureRows),
                         [](const testing::TestParamInfo<CaptureRow> &info) { return info.param.name; });

// 100 frames repeat several times within every 512-frame buffer, exactly,
// until the sound is silenced; then the device plays silence.
TEST_F(SoundCaptureTest, LoopRepeatsWithinEachBufferUntilSilenced) {
  std::vector<int16_t> pattern;
  for (int16_t k = 0; k < 100; ++k) pattern.push_back(static_cast<int16_t>(1000 + 97 * k));
  Register(1, WaveImage(DeviceRate, 1, 16, pattern));
  StartSound(1, SoundFlagLoop);
  WaitForFrames(20 * 512);
  SilenceSound(1);
  EXPECT_EQ(0, BusySoundChannels());
  WaitForFrames(8 * 512);
  std::vector<int16_t> capture = Capture();
  Span span = SoundingFrames(capture);
  ASSERT_GE(span.first, 0) << "nothing played";
  EXPECT_GE(span.Frames(), 10 * 100);
  int64_t wrong = 0;
  for (int64_t j = span.first; j <= span.last; ++j) {
    int16_t expected = pattern[(j - span.first) % 100];
    wrong += capture[2 * j] != expected || capture[2 * j + 1] != expected;
  }
  EXPECT_EQ(0, wrong);
  EXPECT_GE(static_cast<int64_t>(capture.size() / 2) - 1 - span.last, 1024) << "still playing after silence";
}

// Ramps of different lengths and slopes, each below 16384 (see below), so
// that a frame tells which sound it came from.
std::vector<int16_t> Ramp(int64_t frames, int32_t slope) {
  std::vector<int16_t> ramp;
  for (int64_t k = 0; k < frames; ++k) ramp.push_back(static_cast<int16_t>(1 + k * slope % 16000));
  return ramp;
}

struct RegisteredRow {
  const char *name;
  std::vector<std::vector<int16_t>> registered;  // under number 1, in order, right before the start
};

const RegisteredRow RegisteredRows[] = {
    {"OneSound", {Ramp(5000, 3)}},
    {"LatestOfThree", {Ramp(3000, 1), Ramp(4000, 7), Ramp(5000, 3)}},
};

void PrintTo(const RegisteredRow &row, std::ostream *out) { *out << row.name; }

class RegisteredCaptureTest : public SoundCaptureTest, public testing::WithParamInterface<RegisteredRow> {};

// Number 1 already holds a sound; a start right after registering it
// again, once or several times, plays the latest sound exactly, from its
// first frame, and nothing of the others.
TEST_P(RegisteredCaptureTest, StartRightAfterRegisteringPlaysTheLatestSound) {
  Register(1, WaveImage(DeviceRate, 1, 16, Ramp(6000, 5)));
  for (const std::vector<int16_t> &sound : GetParam().registered) Register(1, WaveImage(DeviceRate, 1, 16, sound));
  StartSound(1, 0);
  WaitUntilQuiet();
  std::vector<int16_t> capture = Capture();
  const std::vector<int16_t> &latest = GetParam().registered.back();
  Span span = SoundingFrames(capture);
  ASSERT_GE(span.first, 0) << "nothing played";
  ASSERT_EQ(static_cast<int64_t>(latest.size()), span.Frames());
  int64_t wrong = 0;
  for (int64_t k = 0; k < span.Frames(); ++k) {
    int64_t at = 2 * (span.first + k);
    wrong += capture[at] != latest[k] || capture[at + 1] != latest[k];
  }
  EXPECT_EQ(0, wrong);
}

INSTANTIATE_TEST_SUITE_P(Registrations, RegisteredCaptureTest, testing::ValuesIn(RegisteredRows),
                         [](const testing::TestParamInfo<RegisteredRow> &info) { return info.param.name; });

struct ReplaceRow {
  const char *name;
  std::vector<uint8_t> (*image)();
  bool silenced;
};

const ReplaceRow ReplaceRows[] = {
    {"Resampled", [] { return ToneImage(22050, 20000); }, true},
    {"LongAtTheDeviceRate", [] { return ToneImage(DeviceRate, 600000); }, true},  // 1.2 MB
    {"Refused", [] {
       std::vector<uint8_t> image = ToneImage();
       image[8] = 'A';
       return image;
     }, false},
};

void PrintTo(const ReplaceRow &row, std::ostream *out) { *out << row.name; }

class ReplaceCaptureTest : public SoundCaptureTest, public testing::WithParamInterface<ReplaceRow> {};

// Sound 3 loops; registering number 3 again silences it before the call
// returns, though nothing calls the service while 32 buffers play after it.
// At most the buffer the device mixed before the return, and what the file
// had not yet been given, follow the return. The audio lock keeps the
// device from mixing between the return and the reading of the file's size.
// An image that is refused leaves the sound playing.
TEST_P(ReplaceCaptureTest, TheReplacedSoundStopsBeforeRegisteringReturns) {
  Register(3, WaveImage(DeviceRate, 1, 16, Ramp(100, 97)));
  StartSound(3, SoundFlagLoop);
  WaitForFrames(8 * 512);
  const std::vector<uint8_t> image = GetParam().image();
  SDL_LockAudio();
  Register(3, image);
  const int64_t returned = CapturedBytes() / 4;
  SDL_UnlockAudio();
  const int64_t bound = returned + BufferedFrames() + 512;
  WaitForFrames(32 * 512);
  std::vector<int16_t> capture = Capture();
  Span span = SoundingFrames(capture);
  ASSERT_GE(span.last + 1, returned) << "the sound was not playing when registered again";
  if (GetParam().silenced) {
    EXPECT_LE(span.last, bound) << "heard " << span.last - returned << " frames after the return";
  } else {
    EXPECT_GT(span.last, bound + 16 * 512) << "the sound stopped";
  }
}

INSTANTIATE_TEST_SUITE_P(Images, ReplaceCaptureTest, testing::ValuesIn(ReplaceRows),
                         [](const testing::TestParamInfo<ReplaceRow> &info) { return info.param.name; });

class ChannelCountTest : public SoundCaptureTest, public testing::WithParamInterface<int32_t> {};

// Layouts past mono and stereo go through SDL, which need not convert every
// channel count to the device's two. Number 1 holds the 1000-frame tone;
// an image of 2000 frames, every channel sounding, is registered over it.
// Either it is held and plays for exactly its 2000 frames, or it is refused
// and the tone plays as it was: never the image's bytes taken for frames of
// another size.
TEST_P(ChannelCountTest, AnImageIsHeldAtItsLengthOrRefused) {
  const int32_t channels = GetParam();
  Register(1, ToneImage());
  std::vector<int16_t> samples;
  for (int32_t n = 0; n < 2000; ++n) {
    for (int32_t c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(4000 + 300 * c + n % 100));
  }
  Register(1, WaveImage(DeviceRate, channels, 16, samples));
  StartSound(1, 0);
  WaitUntilQuiet();
  const int64_t heard = SoundingFrames(Capture()).Frames();
  EXPECT_TRUE(heard == 2000 || heard == 1000) << heard << " frames";
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChannelCountTest, testing::Range(3, 9),
                         [](const testing::TestParamInfo<int32_t> &info) {
                           return std::to_string(info.param) + "Channels";
                         });

// A tone of 64-frame periods, so that copies a whole number of periods apart
// add up in phase.
std::vector<uint8_t> PeriodicToneImage() {
  return WaveImage(DeviceRate, 1, 16, CosineTone(2048, 1, 32, 10000));
}

// Both starts land between two buffers, under the audio lock.
void StartTwiceAtOnce(int32_t flags) {
  SDL_LockAudio();
  StartSound(1, flags);
  StartSound(1, flags);
  SDL_UnlockAudio();
}

TEST_F(SoundCaptureTest, StartingAPlayingSoundRestartsItInsteadOfDoublingIt) {
  Register(1, PeriodicToneImage());
  StartTwiceAtOnce(0);
  WaitUntilQuiet();
  std::vector<int16_t> capture = Capture();
  EXPECT_EQ(10000, Peak(capture));
  EXPECT_EQ(2048, SoundingFrames(capture).Frames());
}

TEST_F(SoundCaptureTest, OverlapFlagMixesBothCopies) {
  Register(1, PeriodicToneImage());
  StartTwiceAtOnce(SoundFlagOverlap);
  WaitUntilQuiet();
  std::vector<int16_t> capture = Capture();
  EXPECT_EQ(20000, Peak(capture));
  EXPECT_EQ(2048, SoundingFrames(capture).Frames());
}

// A restart while the sound plays cuts it off and begins it again from its
// first frame. (Ramp values stay below 16384: SDL 2's channel conversion
// goes through floats and scales by 32767/32768, which rounds back exactly
// only below that.)
TEST_F(SoundCaptureTest, RestartCutsOffAndBeginsAgain) {
  constexpr int64_t frames = 20000;
  std::vector<int16_t> ramp;
  for (int64_t k = 0; k < frames; ++k) ramp.push_back(static_cast<int16_t>(1 + k % 16000));
  Register(1, WaveImage(DeviceRate, 1, 16, ramp));
  StartSound(1, 0);
  // More than the file's write buffer, less than the sound.
  WaitForFrames(4 * 2048);
  StartSound(1, 0);
  WaitUntilQuiet();
  std::vector<int16_t> capture = Capture();
  Span span = SoundingFrames(capture);
  ASSERT_GT(span.Frames(), frames) << "the first start played nothing before the restart";
  int64_t restart = span.last - frames + 1;
  int64_t wrong = 0;
  for (int64_t j = span.first; j <= span.last; ++j) {
    int64_t k = j < restart ? j - span.first : j - restart;
    wrong += capture[2 * j] != ramp[k] || capture[2 * j + 1] != ramp[k];
  }
  EXPECT_EQ(0, wrong);
  EXPECT_LT(restart - span.first, frames) << "the first start was not cut off";
}

}  // namespace
