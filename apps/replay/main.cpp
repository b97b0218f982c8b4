// replay SCRIPT OUT.ppm|OUT.png: runs a drawing script and writes the canvas.
#include <cstdio>
#include <fstream>
#include <string>

#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/gdi/Replay.h"
#include "quorvelkit/rtl/Exceptions.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: replay SCRIPT OUT.ppm|OUT.png\n");
    return 2;
  }
  const std::string script = argv[1], out = argv[2];
  try {
    const qk::gdi::Surface canvas = qk::gdi::ReplayFile(script);
    std::string bytes;
    if (out.size() >= 4 && out.compare(out.size() - 4, 4, ".png") == 0) {
      const qk::gdi::Bytes png = qk::gdi::WritePng(canvas);
      bytes.assign(png.begin(), png.end());
    } else {
      bytes = qk::gdi::EncodePpm(canvas);
    }
    std::ofstream f(out, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) {
      std::fprintf(stderr, "replay: cannot write %s\n", out.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "replay: %s: %s\n", script.c_str(), e.what());
    return 1;
  }
  return 0;
}
