// The viewer's class reference: the registered classes, and the published
// properties of one class, as text on standard output.
#pragma once

#include <optional>

namespace qk::view {

// Handles --classes and --properties CLASS when one of them is among the
// arguments: prints the list or the table and returns the exit status
// (0, or 1 for an unknown class, 2 for a missing class name). Returns
// nothing when neither option is given, so the viewer goes on as usual.
std::optional<int> RunClassReference(int argc, char** argv);

}  // namespace qk::view
