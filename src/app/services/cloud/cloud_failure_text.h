#pragma once

#include <exception>
#include <string>

namespace vandrelle {

// What the user is told of a failed cloud request (a sync run, a sign-out,
// an account deletion): one sentence by the kind of failure — no answer, a
// session the backend no longer accepts, a rate limit, a backend in trouble,
// a refusal, an answer that could not be used. Never the request's address,
// the user's id or the server's own words: those belong in the log (the
// error's own text).
// Threads: any.
std::string cloudFailureSentence(std::exception_ptr error);

}  // namespace vandrelle
