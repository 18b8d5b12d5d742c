#pragma once

#include <cstddef>
#include <string>

namespace vandrelle {

// Makes room for `capacity` bytes in `text` (std::string::reserve), asking
// the system to back a room of megabytes with huge pages. The first touch of
// each 4 KB page of a fresh buffer costs a page fault, which on a virtual
// machine adds up to more than the copying: about 150 ms for a 40 MB sync
// document, against about 20 ms in 2 MB pages. The request is advice; where
// huge pages are not offered the room works as before.
//
// Threads: any.
void reserveTextRoom(std::string& text, std::size_t capacity);

}  // namespace vandrelle
