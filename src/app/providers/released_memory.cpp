/*
 * Coalesces any number of requests into one malloc_trim on the next main-loop idle.
 */
#include "app/providers/released_memory.h"

#include <glibmm/main.h>
#include <malloc.h>

namespace vandrelle {

void returnFreedMemorySoon() {
  static bool pending = false;
  if (pending) return;
  pending = true;
  Glib::signal_idle().connect_once([] {
    pending = false;
    malloc_trim(0);
  });
}

}  // namespace vandrelle
