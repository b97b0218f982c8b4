// Golden-image comparison shared by every test suite that checks pixels.
//
// ExpectGolden(actual, "family/name") compares `actual` with
// tests/golden/family/name.png. Regenerating is deliberate: run the test with
// QK_UPDATE_GOLDEN=1 in the environment, then look at every rewritten PNG
// before committing it. A failing comparison writes name.actual.png and
// name.diff.png (differing pixels red on a faded copy) under
// <build>/golden-out/family/ and reports the count of differing pixels.
#pragma once

#include <string>

#include "quorvelkit/gdi/Surface.h"

namespace qk::test {

void ExpectGolden(const gdi::Surface& actual, const std::string& name);

// Count of pixels that differ; -1 when the sizes differ.
long CountDifferingPixels(const gdi::Surface& a, const gdi::Surface& b);

}  // namespace qk::test
