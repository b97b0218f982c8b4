// TRegistry: the settings store that stands in for the system registry.
// Keys and values live in one text file, $XDG_CONFIG_HOME/quorvelkit/registry.txt
// (else ~/.config/...), rewritten atomically on every change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qk {

class TStringList;

using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

// Key paths use "\" between names, are relative to the open key unless they
// start with "\", and compare without regard to ASCII case, as value names
// do. The file is read afresh by every call and each change is a locked
// read-modify-write followed by a rename, so several TRegistry objects (and
// processes) see each other's writes and a crash leaves the old or the new
// file, never a torn one. The file may be edited by hand:
//   [HKEY_CURRENT_USER\Software\Example]
//   "Name"="text with \" and \\ escaped"
//   @="the key's default value"
//   "Count"=dword:0000000a
// Blank lines and lines starting with ";" or "#" are ignored, as is a UTF-8
// byte-order mark at the start. A damaged file raises ERegistryException
// naming the file and line, and is never overwritten. The file holds a line
// for each key created or written to; a key's parents exist through it (so
// any depth costs space in proportion to the path), and deleting a key keeps
// its parent. A file is at most 64 MB: a change that would make it larger
// raises and writes nothing. A writer that dies between writing and renaming
// leaves a temporary file; the next writer removes those of dead processes.
class TRegistry {
 public:
  TRegistry() = default;

  HKEY RootKey() const { return m_root; }
  void SetRootKey(HKEY root);

  // Opens key (creating it and its parents when canCreate); false if absent.
  bool OpenKey(std::string_view key, bool canCreate);
  bool OpenKeyReadOnly(std::string_view key) { return OpenKey(key, false); }
  void CloseKey() { m_current.clear(); }
  // The open key's path below the root, without a leading "\".
  const std::string& CurrentPath() const { return m_current; }

  bool CreateKey(std::string_view key);
  bool KeyExists(std::string_view key) const;
  // Removes key with its subkeys and values; false if it did not exist.
  bool DeleteKey(std::string_view key);
  bool HasSubKeys() const;
  void GetKeyNames(TStringList& names) const;
  void GetValueNames(TStringList& names) const;

  // Values of the open key (of the root while none is open). An empty name
  // is the key's default value.
  bool ValueExists(std::string_view name) const;
  bool DeleteValue(std::string_view name);
  // A missing value reads as ""; a value of another type raises.
  std::string ReadString(std::string_view name) const;
  void WriteString(std::string_view name, std::string_view value);
  // A missing value or one of another type raises ERegistryException.
  int ReadInteger(std::string_view name) const;
  void WriteInteger(std::string_view name, int value);
  bool ReadBool(std::string_view name) const { return ReadInteger(name) != 0; }
  void WriteBool(std::string_view name, bool value) { WriteInteger(name, value ? 1 : 0); }

  // The file behind the store, from the environment at the time of the call.
  static std::string StoreFileName();

 private:
  // The absolute path (root name included) of key relative to the open key;
  // empty when key is malformed.
  std::string FullPath(std::string_view key) const;
  std::string CurrentFullPath() const;

  HKEY m_root = HKEY_CURRENT_USER;
  std::string m_current;
};

}  // namespace qk
