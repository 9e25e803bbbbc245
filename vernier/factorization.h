// The prime factorization of N, shown to the user as the factor line.
#ifndef VERNIER_FACTORIZATION_H_
#define VERNIER_FACTORIZATION_H_

#include <cstdint>

// Reserves the sieve buffer before anything is shown; on failure prints
// "insufficient memory" and ends the process with status 1.
void reserve_sieve_buffer();
void release_sieve_buffer();

// Builds the sieve, factors N (at least 2) and prints the factor line.
void print_factor_line(uint32_t N);

#endif  // VERNIER_FACTORIZATION_H_
