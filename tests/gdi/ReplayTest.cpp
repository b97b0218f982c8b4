// Replays every drawing reference case and compares it with the image the
// classic device produced. Cases that do not match yet are listed with their
// current count of differing pixels: the test fails when a count grows or a
// new case differs, and prints a note when a listed case improves or has
// become exact (so the table can be tightened).
#include "quorvelkit/gdi/Replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi {
namespace {

namespace fs = std::filesystem;

// Known differences: case name -> differing pixels today. They are arcs,
// pies and chords, the ellipse outline of a few sizes, flat ellipses under
// mix modes, and the brush under wide pens, which are still being matched.
const std::map<std::string, long> kKnownDifferences = {
    {"arc_2x2_boxes", 17},
    {"arc_dash_phase", 36},
    {"arc_end_exactly_right_odd_height", 36},
    {"arc_even_box_axis_radials", 5},
    {"arc_far_radial_points", 2},
    {"arc_flat_boxes", 15},
    {"arc_full_outlines_of_sizes", 28},
    {"arc_halves", 5},
    {"arc_insideframe_pens", 15},
    {"arc_mixed_parity_axis_radials", 3},
    {"arc_near_radial_points", 14},
    {"arc_pen2", 22},
    {"arc_pen3", 33},
    {"arc_pen5", 44},
    {"arc_pen5_flat_and_steep", 9},
    {"arc_pie_small_boxes", 13},
    {"arc_points_inside_outside", 3},
    {"arc_points_on_box", 1},
    {"arc_quadrants_even", 5},
    {"arc_radial_point_at_centre", 7},
    {"arc_radials_in_one_gap", 43},
    {"arc_radials_on_corners_even", 5},
    {"arc_radials_on_corners_odd", 1},
    {"arc_radials_on_corners_square", 2},
    {"arc_shortest_runs", 2},
    {"arc_start_exactly_right", 42},
    {"arc_steep_boxes", 25},
    {"arc_swapped_corners", 1},
    {"arc_swapped_corners_even_odd", 3},
    {"arc_thin_and_tiny_boxes", 10},
    {"arc_ties_lower_reference_points", 4},
    {"arc_ties_upper_reference_points", 4},
    {"arc_wide_repeated_axis_pixel", 21},
    {"arc_wraparound", 1},
    {"arc_xor_overlaps", 2},
    {"chord_dashed_pen", 56},
    {"chord_even_axis_quarters", 54},
    {"chord_far_and_near_radials", 53},
    {"chord_flat_and_steep", 104},
    {"chord_insideframe_pens", 33},
    {"chord_nopen_even_axis_quarters", 42},
    {"chord_nopen_odd_axis_quarters", 19},
    {"chord_nopen_swapped", 29},
    {"chord_nopen_thin_boxes", 25},
    {"chord_one_vertex_draws_nothing", 2},
    {"chord_pen1_xor", 73},
    {"chord_pen2", 22},
    {"chord_pen3", 25},
    {"chord_pen5", 29},
    {"chord_pen5_closing_line_slope_3_4", 44},
    {"chord_quadrants_even", 29},
    {"chord_small_boxes", 12},
    {"chord_swapped_corners", 211},
    {"chord_thin_and_half", 19},
    {"chord_wide_pen_xor", 127},
    {"chord_wide_repeated_axis_pixels", 208},
    {"flat_ellipse_mix_mode_middle_row_painted_twice", 38},
    {"flat_ellipse_wide_pen_middle_row_out_and_back", 3},
    {"knob_stacked_pies_pointer", 20},
    {"nopen_ellipse_two_high_fills_as_region", 1},
    {"pen_dashdot_arc", 13},
    {"pen_width2_arc", 4},
    {"pen_width3_arc", 6},
    {"pen_width3_pie", 34},
    {"pen_width5_arc", 10},
    {"pen_width5_chord", 85},
    {"pen_width7_arc", 14},
    {"pie_dashed_pen", 61},
    {"pie_end_exactly_right_odd_height", 144},
    {"pie_even_axis_quarters", 37},
    {"pie_flat", 19},
    {"pie_full_outlines_of_sizes", 49},
    {"pie_insideframe_pens", 24},
    {"pie_nopen_even_axis_quarters", 37},
    {"pie_nopen_flat_and_steep", 22},
    {"pie_nopen_nobrush", 3},
    {"pie_nopen_odd_axis_quarters", 22},
    {"pie_nopen_sixteen_wedges", 191},
    {"pie_one_vertex_arcs", 5},
    {"pie_pen1_xor", 58},
    {"pie_pen2", 30},
    {"pie_pen3", 22},
    {"pie_pen5", 30},
    {"pie_quadrants_even", 41},
    {"pie_radial_point_at_centre", 125},
    {"pie_radials_on_corners", 28},
    {"pie_small_boxes", 10},
    {"pie_steep_box", 2},
    {"pie_swapped", 9},
    {"pie_thin", 1},
    {"pie_wedges_12_nopen", 153},
    {"pie_wedges_even", 43},
    {"pie_wedges_even_box_pen1", 48},
    {"pie_wedges_odd", 33},
    {"pie_whole_outline_same_radials", 9},
    {"pie_wide_pen_xor", 152},
    {"roundrect_square_corners_brush_under_outline_xor", 55},
    {"wide_pen_ellipse_brush_not_under_pen", 39},
    {"wide_pen_polygon_brush_not_under_pen", 520},
    {"wide_pen_polygon_brush_not_under_pen_small", 48},
};

// The folders of cases: the repository's copy (refreshed from the shared
// reference by scripts/refresh-gdi-reference.sh), or QK_GDI_REFERENCE, which
// names either a folder of cases or one holding cases/ and arc-cases/.
std::vector<fs::path> CaseDirs() {
  fs::path root = fs::path(QK_SOURCE_DIR) / "tests" / "data" / "gdi-reference";
  if (const char* env = std::getenv("QK_GDI_REFERENCE")) root = env;
  std::vector<fs::path> dirs;
  for (const char* sub : {"cases", "arc-cases"}) {
    if (fs::is_directory(root / sub)) dirs.push_back(root / sub);
  }
  if (dirs.empty()) dirs.push_back(root);
  return dirs;
}

// Leaves the replayed image and a difference map (red where pixels differ)
// in the build tree for a case that does not match.
void WriteActual(const std::string& name, const Surface& got, const Surface& want) {
  const fs::path dir = fs::path(QK_BINARY_DIR) / "gdi-replay";
  std::error_code ec;
  fs::create_directories(dir, ec);
  Surface map(want.Width(), want.Height());
  for (int y = 0; y < want.Height() && got.Height() == want.Height(); ++y) {
    for (int x = 0; x < want.Width() && got.Width() == want.Width(); ++x) {
      map.Set(
          x, y,
          got.At(x, y) != want.At(x, y) ? 0xFF0000u : (want.At(x, y) >> 2 & 0x3F3F3Fu) + 0xC0C0C0u);
    }
  }
  std::ofstream(dir / (name + ".actual.ppm"), std::ios::binary) << EncodePpm(got);
  std::ofstream(dir / (name + ".diff.ppm"), std::ios::binary) << EncodePpm(map);
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ReplayTest, EveryReferenceCase) {
  std::vector<fs::path> scripts;
  for (const fs::path& dir : CaseDirs()) {
    ASSERT_TRUE(fs::is_directory(dir)) << "drawing reference cases not found at " << dir
                                       << " (set QK_GDI_REFERENCE to their folder)";
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() == ".txt") scripts.push_back(e.path());
    }
  }
  std::sort(scripts.begin(), scripts.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  ASSERT_FALSE(scripts.empty());
  int exact = 0;
  long total = 0;
  std::ostringstream report, notes;
  for (const fs::path& script : scripts) {
    const std::string name = script.stem().string();
    long diff = 0;
    std::string error;
    try {
      const Surface got = ReplayFile(script.string());
      fs::path ppm = script;
      ppm.replace_extension(".ppm");
      const Surface want = DecodePpm(ReadAll(ppm));
      if (got.Width() != want.Width() || got.Height() != want.Height()) {
        diff = static_cast<long>(want.Width()) * want.Height();
        error = "size differs";
      } else {
        for (int y = 0; y < want.Height(); ++y) {
          for (int x = 0; x < want.Width(); ++x) diff += got.At(x, y) != want.At(x, y);
        }
      }
      if (diff > 0) WriteActual(name, got, want);
    } catch (const Exception& e) {
      error = e.Message();
      diff = -1;
    }
    if (diff == 0)
      ++exact;
    else
      total += std::max(diff, 0L);
    report << "  " << name << ": "
           << (diff < 0 ? std::string("error ") + error : std::to_string(diff)) << "\n";
    const auto known = kKnownDifferences.find(name);
    if (known == kKnownDifferences.end()) {
      EXPECT_EQ(diff, 0) << name << (error.empty() ? "" : ": " + error);
    } else if (diff == 0) {
      notes << "  NOTE: " << name << " is exact now; remove it from the known differences\n";
    } else if (diff < 0) {
      ADD_FAILURE() << name << ": " << error;
    } else {
      EXPECT_LE(diff, known->second) << name << " differs more than before";
      if (diff < known->second) {
        notes << "  NOTE: " << name << " improved from " << known->second << " to " << diff << "\n";
      }
    }
  }
  std::printf("%s%s%d/%zu cases exact, %ld pixels differ (images of differing cases in %s)\n",
              report.str().c_str(), notes.str().c_str(), exact, scripts.size(), total,
              (fs::path(QK_BINARY_DIR) / "gdi-replay").string().c_str());
}

TEST(ReplayTest, MalformedScriptsNameTheLine) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"moveto 1 2\n", "line 1: expected 'size W H'"},
      {"size 4 4\nlineto 1\n", "line 2: expected y"},
      {"size 4 4\n\n# c\npen wavy 1 #000000\n", "line 4: expected a pen style"},
      {"size 4 4\nbrush solid red\n", "line 2: expected a colour"},
      {"size 4 4\nfillrgn 3\n", "line 2: region slot 3 is empty"},
      {"size 4 4\nselect 12\n", "line 2: a bitmap slot (0 to 9) 12 is outside"},
      {"size 4 4\nellipse 0 0 4 4 9\n", "line 2: unexpected word '9'"},
      {"size 99999999 1\n", "line 1: width 99999999 is outside"},
      {"size 65536 65536\n", "line 1: 65536 x 65536 pixels is more than a script may use"},
      {"size 4 4\npatblt 0 0 2 2 F0002\n", "line 2: expected a raster operation"},
      {"size 4 4\nbitblt 0 0 2 2 1 0 0 CC0020\n", "line 2: bitmap slot 1 is empty"},
      {"size 4 4\nsize 4 4\n", "line 2: 'size' may appear only once"},
      {"size 4 4\nfrobnicate\n", "line 2: unknown operation 'frobnicate'"},
      {"", "line 1: expected 'size W H'"},
  };
  for (const auto& c : cases) {
    try {
      ReplayScript(c.script);
      ADD_FAILURE() << "no error for " << c.script;
    } catch (const EConvertError& e) {
      EXPECT_TRUE(e.Message().starts_with(c.message)) << e.Message();
    }
  }
}

TEST(ReplayTest, CommentsAndColoursAreToldApart) {
  const Surface s =
      ReplayScript("# a comment line\nsize 3 1 # trailing\nsetpixel 1 0 #FF0000 #not a colour\n");
  EXPECT_EQ(s.At(1, 0), 0xFF0000u);
  EXPECT_EQ(s.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(DecodePpm(EncodePpm(s)), s);
}

}  // namespace
}  // namespace qk::gdi
