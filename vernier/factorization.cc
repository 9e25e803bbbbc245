// The factor line: see factorization.h.
#include "vernier/factorization.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console_io.h"
#include "vernier/solver_state.h"

using console::con_printf;
using console::con_write;
using console::con_write_line;

namespace vernier {

namespace {

// Largest s with s*s <= N: for every 32-bit N the double square root,
// truncated, is exactly that (for 4294967295 it is 65535.99999...).
uint32_t integer_square_root(uint32_t N) {
  return static_cast<uint32_t>(std::sqrt(static_cast<double>(N)));
}

}  // namespace

void reserve_sieve_buffer() {
  // Plain malloc of exactly SIEVE_BUFFER_SIZE bytes: the one place the
  // program asks for this block, and the call a test replaces to see the
  // failure path.
  solver_state.sieve_buffer = static_cast<uint8_t*>(std::malloc(SIEVE_BUFFER_SIZE));
  if (solver_state.sieve_buffer == nullptr) {
    con_write_line("insufficient memory");
    std::exit(EXIT_FAILURE);
  }
}

void release_sieve_buffer() {
  std::free(solver_state.sieve_buffer);
  solver_state.sieve_buffer = nullptr;
}

void build_prime_sieve(uint32_t N) {
  uint8_t* sieve = solver_state.sieve_buffer;
  uint32_t limit = integer_square_root(N) + 1;
  limit += limit % 2;
  // Evens are all 0, 2 included: the factorization divides out 2 by itself
  // and never looks at an even index.
  for (uint32_t i = 0; i <= limit; i += 2) sieve[i] = 0;
  for (uint32_t i = 1; i < limit; i += 2) sieve[i] = 1;
  // Crossing out from 2p (not p*p) up to limit / 2 does more work than it
  // needs to, but the sieve is small and its contents are the same.
  for (uint32_t p = 3; p < limit / 2; p += 2) {
    if (sieve[p] == 0) continue;
    for (uint32_t j = 2 * p; j < limit; j += p) sieve[j] = 0;
  }
}

void add_prime_factor(uint32_t p) {
  FactorTable& table = solver_state.factors;
  if (table.primes[table.prime_count] == p) {
    ++table.exponents[table.prime_count];
  } else {
    ++table.prime_count;
    table.primes[table.prime_count] = p;
    table.exponents[table.prime_count] = 1;
  }
}

void factor_divisions(uint32_t N) {
  const uint8_t* sieve = solver_state.sieve_buffer;
  FactorTable& table = solver_state.factors;
  // The candidate bound comes from N as given and stays put while N shrinks.
  const uint32_t root = integer_square_root(N);
  table.prime_count = 0;
  table.primes[0] = 0;  // no prime equals it, so the first factor appends

  while (N % 2 == 0) {
    N /= 2;
    add_prime_factor(2);
  }
  if (N == 1) return;

  uint32_t p = 3;
  while (p <= root) {
    if (sieve[p] == 0 || N % p != 0) {
      p += 2;
      continue;
    }
    add_prime_factor(p);
    N /= p;
    // Once N < p it is 1: every prime factor below p is out already.
    if (N < p) break;
  }
  // What is left is 1 or a single prime above the square root.
  if (N != 1) add_prime_factor(N);
}

void print_grouped(uint32_t v) {
  char text[16];  // 4,294,967,295 and its NUL
  int length = snprintf(text, sizeof text, "%" PRIu32, v);
  for (int k = length - 3; k > 0; k -= 3) {
    // Right to left, so the positions still to be treated do not move.
    memmove(text + k + 1, text + k, static_cast<size_t>(length - k) + 1);
    text[k] = ',';
    ++length;
  }
  con_printf("%s", text);
}

void print_factor_line(uint32_t N) {
  build_prime_sieve(N);
  factor_divisions(N);
  const FactorTable& table = solver_state.factors;
  print_grouped(N);
  con_write(" = ");
  for (int16_t i = 1; i <= table.prime_count; ++i) {
    if (i > 1) con_write(FACTOR_SEPARATOR);
    print_grouped(table.primes[i]);
    if (table.exponents[i] > 1) con_printf("^%d", table.exponents[i]);
  }
  con_write("\n");
}

}  // namespace vernier
