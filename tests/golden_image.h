// Golden pictures for the tests: the adapter's screen, as the export writes it, compared
// with a reference PNG in the source tree by its decoded content (size, palette colours and
// each pixel's palette index), never by its bytes, which depend on libpng's version.
//
// A reference is HOISTMAR_GOLDEN_DIR/NAME.png; NAME may hold a folder ("flags/trans"). A
// missing reference is written as NAME.candidate.png under HOISTMAR_GOLDEN_OUTPUT_DIR in
// the build folder, and the comparison fails; a mismatch writes NAME.actual.png and
// NAME.diff.png there (mismatching pixels magenta, the rest dark grey). After a person has
// looked at them, HOISTMAR_UPDATE_GOLDEN=1 rewrites the references instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include <string>

::testing::AssertionResult ScreenMatchesGolden(const std::string& name);
