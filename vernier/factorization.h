// The prime factorization of N, shown to the user as the factor line:
//
//   360 = 2^3 ∙ 3^2 ∙ 5
//
// A byte sieve marks the odd primes up to the square root of N, trial division
// by those primes fills the run record's FactorTable, and every number on the
// line is printed with thousands commas. The sieve lives in one heap block that
// is reserved before anything else happens in a run, so a machine that cannot
// spare it is told so before the user has typed anything.
#ifndef VERNIER_FACTORIZATION_H_
#define VERNIER_FACTORIZATION_H_

#include <cstdint>

namespace vernier {

// Bytes in the sieve buffer. The sieve for the largest N writes index 65536,
// so the block must be larger than 64 KiB.
constexpr uint32_t SIEVE_BUFFER_SIZE = 66000;

// Between the factors of the line: the bullet operator U+2219 in UTF-8, the
// encoding of the user's terminal, with a blank on each side.
constexpr const char* FACTOR_SEPARATOR = " \xE2\x88\x99 ";

// Reserves the sieve buffer before anything is shown; when the block cannot be
// had prints "insufficient memory" and ends the process with status 1.
void reserve_sieve_buffer();
void release_sieve_buffer();

// Fills the sieve for N (at least 2). With s the integer square root of N and
// L the even limit s + 1 + (s + 1) mod 2: every even index up to L holds 0,
// every odd index below L holds 1 for 1 and the odd primes, 0 for the odd
// composites. Bytes above L are not touched.
void build_prime_sieve(uint32_t N);

// Resets the FactorTable and fills it with the factorization of N; reads the
// sieve that build_prime_sieve(N) made.
void factor_divisions(uint32_t N);

// Records one more factor p. Factors arrive in ascending order, so the last
// entry is the only one that can already hold p.
void add_prime_factor(uint32_t p);

// Writes v in decimal with a comma before every group of three digits from the
// right (4,294,967,295), no newline.
void print_grouped(uint32_t v);

// Builds the sieve, factors N (at least 2) and prints the factor line.
void print_factor_line(uint32_t N);

}  // namespace vernier

#endif  // VERNIER_FACTORIZATION_H_
