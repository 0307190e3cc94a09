// A dialog that reaches up into app/: the layer check must refuse it.
#pragma once

#include "run/run_state.h"
#include "app/front_end.h"
