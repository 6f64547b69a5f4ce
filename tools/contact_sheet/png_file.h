// A minimal PNG writer: 8-bit RGB, deflate in stored (uncompressed) blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// rgb holds width * height * 3 bytes, row by row from the top.
bool WritePng(const std::string &path, int32_t width, int32_t height,
              const std::vector<uint8_t> &rgb);
