#pragma once

namespace vandrelle {

// Hands the memory of released lists back to the system. The allocator keeps
// freed blocks for reuse, and rows mapped on the SQL worker and freed on the
// main loop sit in the worker's arena among blocks still in use, so a process
// that once held many lists would otherwise keep their size for good. One
// trim runs when the main loop is next idle, however many lists went.
//
// Threads: main loop only.
void returnFreedMemorySoon();

}  // namespace vandrelle
