// TFiler: what a TPersistent sees of the form reader and writer in its
// DefineProperties, to stream data that is not a published property
// (a bitmap's pixels as Data = { ... }, a list's items, a custom value).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "quorvelkit/rtl/Streams.h"

namespace qk {

class TComponent;

enum class TValueKind { vaInteger, vaFloat, vaString, vaIdent, vaSet, vaList, vaBinary };

// One value of a form file, as parsed: an integer, a float, a string, an
// identifier (also True, False, nil), a set of identifiers, a list of
// values, or binary data (Text holds the bytes).
struct TFormValue {
  TValueKind Kind = TValueKind::vaInteger;
  std::int64_t Int = 0;
  long double Float = 0;
  std::string Text;
  std::vector<TFormValue> Items;  // elements of a set or a list
  int Line = 0;                   // where the value starts in the file
  int Column = 0;
};

// The filer a DefineProperties override talks to. Reading calls the read
// callback of a defined property when the file holds it; writing calls the
// write callback when hasData is true. An exception from a read callback
// becomes an EReadError that names the line and column.
class TFiler {
 public:
  virtual ~TFiler() = default;

  // A value in form syntax.
  virtual void DefineProperty(const std::string& Name,
                              std::function<void(const TFormValue&)> ReadData,
                              std::function<TFormValue()> WriteData, bool HasData) = 0;
  // Bytes streamed as { hex }: the reader passes a memory stream at
  // position 0 holding them; the writer passes an empty one to fill.
  virtual void DefineBinaryProperty(const std::string& Name,
                                    std::function<void(TStream&)> ReadData,
                                    std::function<void(TStream&)> WriteData, bool HasData) = 0;

  // The component at the top of the form being read or written.
  virtual TComponent* Root() const = 0;
};

}  // namespace qk
