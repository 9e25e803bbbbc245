// The program-wide run record; zero-filled before main starts.
#include "vernier/solver_state.h"

SolverState solver_state{};
