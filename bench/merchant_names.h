#pragma once

#include <cstddef>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Made-up merchant names for the import and categorisation benchmarks: the
// same seed gives the same names, so runs compare.
namespace vandrelle::bench {

// A word of two to four syllables.
inline std::string randomWord(std::mt19937& random) {
  static const char* const syllables[] = {"ma", "ri", "co", "lu", "ne", "ta", "so", "pe", "ra", "vi",
                                          "do", "ga", "fe", "bo", "li", "tu", "ze", "ca", "mo", "sa"};
  std::string word;
  for (unsigned n = 2 + random() % 3; n > 0; --n) word += syllables[random() % std::size(syllables)];
  return word;
}

// `count` names of one to three words, as learned from past imports.
inline std::vector<std::string> merchantNames(std::mt19937& random, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string name = randomWord(random);
    for (unsigned n = random() % 3; n > 0; --n) name += " " + randomWord(random);
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace vandrelle::bench
