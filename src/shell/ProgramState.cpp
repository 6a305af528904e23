/*
 * Hands out the program's one ProgramState, built on the first call and kept until exit.
 */
#include "shell/ProgramState.h"

namespace vlt {

ProgramState& State() {
  static ProgramState state;
  return state;
}

}  // namespace vlt
