// A small PNG writer for the tools and tests: 8-bit RGB or RGBA, the image
// data in stored (uncompressed) deflate blocks, so no zlib is needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// pixels holds width * height * channels bytes (3 RGB or 4 RGBA), row by row from the top.
std::string EncodePng(int32_t width, int32_t height, int32_t channels, const std::vector<uint8_t> &pixels);
bool WritePngFile(const std::string &path, int32_t width, int32_t height, int32_t channels,
                  const std::vector<uint8_t> &pixels);

// The checksums of the format; crc continues an earlier sum over more data.
uint32_t Crc32(const uint8_t *data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t *data, size_t size);
