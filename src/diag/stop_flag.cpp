/*
 * Defines the one flag the pattern tests poll between groups and steps.
 */
#include "diag/stop_flag.h"

bool StopRequested = false;
