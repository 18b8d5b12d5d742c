#pragma once

// How large a benchmark runs. ctest runs every benchmark once as a check
// (VANDRELLE_BENCH_CHECK set), on a small store with one run per figure, so
// that none breaks unseen; the figures of such a run mean nothing. Run by
// hand, a benchmark takes its full sizes.
//
// Threads: any.
namespace vandrelle::bench {

// Whether this is a check run.
bool checkRun();

// `full`, or `small` in a check run.
int sizeFor(int full, int small);

// The whole number in the environment variable `name` when it holds one,
// else `otherwise`: a full run's size chosen by hand.
int sizeFromEnvironment(const char* name, int otherwise);

}  // namespace vandrelle::bench
