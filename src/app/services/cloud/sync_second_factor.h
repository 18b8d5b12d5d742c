#pragma once

#include <exception>

#include "platform/async/task.h"

namespace vandrelle {

// A session signed in with a password stays at aal1 when the account gains a
// verified factor on another device, and the tables then refuse it (403)
// until the code is verified here. The client's user still lists the
// factors it had when the session began, so the engine finds out from such
// a refusal and a refreshed session.
//
// Threads: main loop.

// Whether `error` may be such a refusal: a 403 REST error while the session
// is a registered user's at aal1.
bool mayBeHeldToSecondFactor(std::exception_ptr error);

// Refreshes the session, so that its user lists the current factors, and
// tells whether it now awaits its second factor; false when the refresh fails.
Task<bool> refreshedSessionAwaitsSecondFactor();

// Emits the status of a session that awaits its second factor.
void reportAwaitingSecondFactor();

}  // namespace vandrelle
