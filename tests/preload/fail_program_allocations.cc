// Preloaded into the real vernier program by a test (LD_PRELOAD) to make its
// allocations fail: from the K-th request that the program itself makes
// (through operator new, or malloc called from its own code) every one is
// refused, K from the variable VERNIER_FAIL_ALLOCATION_FROM. Requests from
// the C library and the loader are served as usual, so the test sees what
// the program does when memory runs out under it, wherever that happens.
//
// Built without sanitizers, and only for a program linked with its C++
// library in (vernier is, outside sanitizer builds): the caller's address
// then tells the program's requests from the C library's.
#include <dlfcn.h>
#include <link.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Constant-initialised: no guard may run inside the allocator.
void* (*next_malloc)(size_t) = nullptr;
long requests = 0;
long fail_from = -1;  // -1: not read yet; 0: never fail

// Where the program's own code was loaded: the first object the loader
// lists is the program.
uintptr_t program_begin = 0;
uintptr_t program_end = 0;

int note_program(dl_phdr_info* info, size_t, void*) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
    program_begin = info->dlpi_addr + segment.p_vaddr;
    program_end = program_begin + segment.p_memsz;
  }
  return 1;  // the first object only
}

bool from_the_program(const void* caller) {
  if (program_end == 0) dl_iterate_phdr(note_program, nullptr);
  const auto address = reinterpret_cast<uintptr_t>(caller);
  return address >= program_begin && address < program_end;
}

}  // namespace

extern "C" void* malloc(size_t size) {
  if (next_malloc == nullptr) {
    next_malloc = reinterpret_cast<void* (*)(size_t)>(dlsym(RTLD_NEXT, "malloc"));
  }
  if (fail_from < 0) {
    const char* text = getenv("VERNIER_FAIL_ALLOCATION_FROM");
    fail_from = text ? atol(text) : 0;
  }
  if (from_the_program(__builtin_return_address(0)) && ++requests >= fail_from && fail_from > 0) {
    errno = ENOMEM;
    return nullptr;
  }
  return next_malloc(size);
}
