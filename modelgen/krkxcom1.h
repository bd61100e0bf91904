// Common tables of programs that the model compiler generates. This program
// fills none of them itself: the set names stay empty, and the subset test
// creates the post-simulation markers when it first needs them.
#pragma once

#include <vector>

#include "platform/ftext.h"

namespace krkxcom1 {

// Set names, 12 characters each; empty unless a generated program fills it.
extern std::vector<platform::ftext> stnam;
// One marker per subset record: 'y' for a post-simulation subset, else 'n';
// empty until the subset test creates it.
extern std::vector<char> sspostsim;

// Empties both tables (for tests that start afresh).
void reset();

}  // namespace krkxcom1
