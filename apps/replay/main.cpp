// replay SCRIPT OUT.ppm|OUT.png: runs a drawing script and writes the canvas,
// as PPM or PNG by the output's extension.
#include <cstdio>
#include <fstream>
#include <string>

#include "Cli.h"
#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/gdi/Replay.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace {

constexpr const char* kProgram = "replay";

bool EndsWith(const std::string& s, const std::string& tail) {
  // The length test has to come first: the sizes are unsigned, so for "x" and ".png" the
  // subtraction would wrap to a huge offset. For "a.ppm" and a four-letter tail the comparison
  // starts at offset 1.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string script, out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      std::printf(
          "usage: replay SCRIPT OUT.ppm|OUT.png\n"
          "Runs a drawing script on the canvas and writes the image; the extension of OUT\n"
          "chooses the format (.ppm or .png).\n");
      return 0;
    }
    if (a == "--version") return qkapp::PrintVersion(kProgram);
    // A lone "-" passes this test and is taken as a file name.
    if (a.size() > 1 && a[0] == '-') return qkapp::UsageError(kProgram, "unknown option " + a);
    if (script.empty()) {
      script = a;
    } else if (out.empty()) {
      out = a;
    } else {
      return qkapp::UsageError(kProgram, "too many arguments (" + a + ")");
    }
  }
  // OUT is filled only once SCRIPT is set, so an empty OUT covers both missing arguments.
  if (out.empty()) return qkapp::UsageError(kProgram, "needs SCRIPT and OUT");
  // The extension is settled before the script runs, so a wrong one costs no drawing. Case counts:
  // ".PNG" is refused.
  const bool png = EndsWith(out, ".png");
  if (!png && !EndsWith(out, ".ppm"))
    return qkapp::UsageError(kProgram, "unknown output format " + out + "; use .ppm or .png");
  try {
    const qk::gdi::Surface canvas = qk::gdi::ReplayFile(script);
    // The image is encoded in memory before OUT is opened, so a script that throws leaves an
    // existing output file as it was.
    std::string bytes;
    if (png) {
      const qk::gdi::Bytes data = qk::gdi::WritePng(canvas);
      bytes.assign(data.begin(), data.end());
    } else {
      bytes = qk::gdi::EncodePpm(canvas);
    }
    std::ofstream f(out, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the single test below catches a failed open, write or flush.
    f.close();
    if (!f) {
      std::fprintf(stderr, "%s: cannot write %s\n", kProgram, out.c_str());
      return qkapp::kExitError;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, script.c_str(), e.what());
    return qkapp::kExitError;
  }
  return 0;
}
