// What SDL's disk audio driver played: the device's interleaved 16-bit
// stereo frames, written to a file one mixed buffer after another.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A new empty file for the driver to write to; empty text when none can be made.
inline std::string MakeCaptureFile() {
  char path[] = "/tmp/zorvantike-capture-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "";
  close(fd);
  return path;
}

// Stereo frames written so far.
inline int64_t CapturedFrames(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_size / 4 : 0;
}

// Every sample in the file, left and right interleaved.
inline std::vector<int16_t> ReadCapturedSamples(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}
