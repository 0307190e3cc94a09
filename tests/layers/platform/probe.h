// A platform header that reaches up into ui/: the layer check must refuse it.
#pragma once

#include "base/clock.h"
#include "ui/screen_layout.h"
