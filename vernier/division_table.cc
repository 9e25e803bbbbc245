// The division table file: see division_table.h.
#include "vernier/division_table.h"

const char* const TABLE_FILE_NAME = "VERNIER.OUT";

void write_division_table() {}
