// The drawing-script replayer: runs a script of device-context operations
// (one per line, as the drawing reference cases are written) on a canvas.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "quorvelkit/gdi/Surface.h"

namespace qk::gdi {

// Coordinates and sizes a script may use; anything beyond is rejected so a
// hostile script cannot ask for unbounded work.
constexpr int kReplayMaxCoord = 1 << 16;
// Largest canvas or bitmap a script may create, in pixels (64 MB each).
constexpr long long kReplayMaxPixels = 1LL << 24;
// Longest script, in bytes (256 MiB, as for form files).
constexpr std::size_t kReplayMaxScriptBytes = std::size_t{256} << 20;

// Replays `script` and returns the canvas. A malformed line raises
// EConvertError whose message starts with "line N: " and says what was
// expected; an operation the device cannot perform raises the device's own
// error with the same prefix. A script longer than kReplayMaxScriptBytes
// raises EConvertError before anything runs.
Surface ReplayScript(std::string_view script);

// Reads the file and replays it; a missing file raises EFOpenError, one
// longer than kReplayMaxScriptBytes (or unreadable) EReadError.
Surface ReplayFile(const std::string& path);

// Binary PPM (P6, 8 bits per channel) of a colour surface, and back.
std::string EncodePpm(const Surface& s);
Surface DecodePpm(std::string_view data);  // EConvertError when malformed
}  // namespace qk::gdi
