// The settings file's text format, apart from the file that holds it, so
// that the parser can be driven from memory (the fuzzer does) as well as
// by TRegistry, which reads the file and hands its text here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qk::registry {

struct Value {
  std::string name;  // empty for the key's default value
  bool isInteger = false;
  std::string text;
  std::int32_t number = 0;
};

struct Key {
  std::string path;  // root name first, e.g. HKEY_CURRENT_USER\Software
  std::vector<Value> values;
};

// Keys in the order they first appear, parents before children.
using Store = std::vector<Key>;

// Parses the text of a settings file; raises ERegistryException naming
// `file` and the line when the text is damaged.
Store ParseText(std::string_view text, const std::string& file);

// The text ParseText reads back as the same store.
std::string SerialiseText(const Store& store);

}  // namespace qk::registry
