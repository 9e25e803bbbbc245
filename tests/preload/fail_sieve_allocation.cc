// Preloaded into the real vernier program by a test (LD_PRELOAD) to take
// away the sieve buffer: malloc refuses a block of exactly that size and
// passes every other request on to the allocator that would have served it.
// The program itself is unchanged, so the test sees precisely what a user on
// a machine without the memory would see.
//
// Built without sanitizers: under AddressSanitizer the next malloc is the
// sanitizer's own, which keeps every other allocation and free consistent.
#include <dlfcn.h>

#include <cerrno>
#include <cstddef>

#include "vernier/factorization.h"

using vernier::SIEVE_BUFFER_SIZE;

namespace {

// Looked up on first use; a constant-initialised pointer needs no guard, which
// must not run inside the allocator.
void* (*next_malloc)(size_t) = nullptr;

}  // namespace

extern "C" void* malloc(size_t size) {
  if (size == SIEVE_BUFFER_SIZE) {
    errno = ENOMEM;
    return nullptr;
  }
  if (next_malloc == nullptr) {
    next_malloc = reinterpret_cast<void* (*)(size_t)>(dlsym(RTLD_NEXT, "malloc"));
  }
  return next_malloc(size);
}
