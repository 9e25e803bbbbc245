// The program-wide run record; zero-filled before main starts.
#include "vernier/solver_state.h"

namespace vernier {

SolverState solver_state{};

}  // namespace vernier
