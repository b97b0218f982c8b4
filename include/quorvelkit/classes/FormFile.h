// Reading and writing components in the classic text form syntax:
//
//   object Form1: TForm1
//     Caption = 'Hello'#13#10'World'
//     Font.Style = [fsBold]
//     OnClick = FormClick
//     object Led1: TqLed
//       LedColor = lcGreen
//     end
//   end
//
// Reading creates components through the class registry, owned by the
// root and parented to the enclosing object (SetParentComponent), assigns
// each property through its setter in file order with csLoading and
// csReading set, resolves component references and binds event names to the
// handlers registered on the root (RegisterHandler), then calls Loaded on
// every component read, in creation order.
//
// Any fault in the text (syntax, unknown class or property, a value of the
// wrong type or out of range, unbalanced object/end, nesting deeper than
// kMaxFormDepth, data after the final end) raises EReadError with a message
// "Line L, column C: ..." that says what was expected. Components created by
// a failed read are freed; nothing half-loaded stays behind.
#pragma once

#include <string>
#include <string_view>

#include "quorvelkit/classes/Component.h"
#include "quorvelkit/classes/Filer.h"

namespace qk {

// Objects and bracketed values nest at most this deep.
inline constexpr int kMaxFormDepth = 256;
// Form files larger than this are refused before they are read.
inline constexpr std::int64_t kMaxFormFileSize = 256 * 1024 * 1024;

struct TReadOptions {
  // When set, an event naming a handler the root does not have is left
  // unassigned (its name is kept for writing) instead of failing: for
  // viewers that show forms without their code.
  bool IgnoreMissingHandlers = false;
};

// Creates the root component the text describes (its class must be
// registered), owned by owner, and reads the rest into it.
TComponent* ReadComponentText(std::string_view text, TComponent* owner = nullptr,
                              const TReadOptions& options = {});
// Reads the text into an existing root, whose class must be the one the text
// names or derive from it. On failure the components created by this read
// are freed; properties already assigned to the root keep their new values.
void ReadComponentTextInto(std::string_view text, TComponent* root,
                           const TReadOptions& options = {});
// The same from a file; raises EFOpenError for a missing file and EReadError
// for one larger than kMaxFormFileSize.
TComponent* ReadComponentFile(const std::string& fileName, TComponent* owner = nullptr,
                              const TReadOptions& options = {});

// Writes root and everything it nests (GetChildren): only stored properties
// whose value differs from the default, in type-information order, then the
// data a class defines. Reading the result gives an identical form.
std::string WriteComponentText(TComponent* root);
void WriteComponentFile(const std::string& fileName, TComponent* root);

// One property value as form text ("lcRed", "[fsBold]", "'text'", "12"),
// and back, for the inspector and for tests. SetPropText raises EReadError
// for text that is not a valid value of the property's type; root resolves
// component references and event handlers (may be null for other kinds).
std::string GetPropText(const TObject& obj, const TPropInfo& prop, const TComponent* root = nullptr);
void SetPropText(TObject& obj, const TPropInfo& prop, std::string_view text,
                 TComponent* root = nullptr);

}  // namespace qk
