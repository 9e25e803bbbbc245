// The factor line: see factorization.h.
#include "vernier/factorization.h"

void reserve_sieve_buffer() {}
void release_sieve_buffer() {}
void print_factor_line(uint32_t) {}
