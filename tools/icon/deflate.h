// A small zlib-stream compressor for the icon tool: LZ77 matches over the
// whole 32 KB window, coded with deflate's fixed Huffman codes. For icons of
// a few colours that is within a few per cent of a dynamic-code encoder,
// and it needs no library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The zlib stream (RFC 1950) of data: header, one final fixed-code deflate
// block (RFC 1951), Adler-32.
std::string ZlibCompress(const std::vector<uint8_t> &data);
