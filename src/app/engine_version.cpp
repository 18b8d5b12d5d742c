/*
 * Returns the application's version as a constant string.
 */
#include "engine_version.h"

namespace vandrelle {

const char* engineVersion() { return "1.0.0"; }

}  // namespace vandrelle
