// The game's own allocation operators, on the C library's malloc and free,
// so that the game needs nothing of the C++ run-time library. The game is
// built without exceptions: an allocation that fails ends the process, as
// the run-time library's uncaught failure would, rather than hand back null
// to code that does not look.
#include <cstdlib>
#include <new>

void *operator new(std::size_t size) {
  void *block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) std::abort();
  return block;
}

void operator delete(void *block) noexcept { std::free(block); }

void operator delete(void *block, std::size_t) noexcept { std::free(block); }
