// Golden-image comparison for the graphics tests.
// ExpectGolden compares a surface with tests/golden/<folder>/<name>.png.
// With QK_UPDATE_GOLDEN=1 in the environment it rewrites the golden
// instead (look at every rewritten PNG before committing it). A failing
// comparison writes <name>.actual.png and <name>.diff.png under
// <build>/golden-out/<folder>/ and reports the count of differing pixels.
#pragma once

#include <string>

#include "quorvelkit/gdi/Surface.h"

namespace qk::testing {

void ExpectGolden(const gdi::Surface& actual, const std::string& folder, const std::string& name);

}  // namespace qk::testing
