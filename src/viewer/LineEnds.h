#pragma once

#include <cstddef>
#include <cstdint>

// Looks for the `wanted`-th line feed (counting from 1) in `size` bytes. Returns its position,
// or `size` when the bytes hold fewer; `found` is set to the line feeds counted up to and
// including the one returned, or to all of them when there are fewer.
//
// Counting the lines of a large file is this loop, so it looks at 64 bytes at a time and
// is about as fast as reading the file from the page cache.
size_t FindLineEnd(const char* bytes, size_t size, int64_t wanted, int64_t& found);
