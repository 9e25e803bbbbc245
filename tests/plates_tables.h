// The division tables stored under tests/plates_data for the tests of
// vernier-plates, as text and parsed.
#ifndef TESTS_PLATES_TABLES_H_
#define TESTS_PLATES_TABLES_H_

#include <string>

#include "plates/table_reader.h"

// A test table, whole.
std::string plates_data(const std::string& name);

// The same table parsed; a table that does not parse fails the test.
DivisionTable load_plates_table(const std::string& name);

#endif  // TESTS_PLATES_TABLES_H_
