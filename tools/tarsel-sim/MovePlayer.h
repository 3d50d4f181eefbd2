#pragma once

// The move taps moved to the solver, which plays the same taps.
#include "game/solver/MovePlayer.h"
