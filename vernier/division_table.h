// The division table file: for every division the pair of holes to line up.
#ifndef VERNIER_DIVISION_TABLE_H_
#define VERNIER_DIVISION_TABLE_H_

extern const char* const TABLE_FILE_NAME;

// Writes the table for N, A and B of the run record. When the file cannot be
// written it reports so and ends the process with status 1.
void write_division_table();

#endif  // VERNIER_DIVISION_TABLE_H_
