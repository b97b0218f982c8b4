// The settings store: file location, the text format (parse and write),
// the atomic rewrite under a lock, and the TRegistry operations on top.
#include "quorvelkit/rtl/Registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "RegistryText.h"
#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/StringList.h"

namespace qk {

namespace {

constexpr std::size_t kMaxFileSize = 64u << 20;

using registry::Key;
using registry::Store;
using registry::Value;

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Is `path` equal to `parent` or below it?
bool IsWithin(std::string_view path, std::string_view parent) {
  return SameText(path, parent) || (path.size() > parent.size() && path[parent.size()] == '\\' &&
                                    SameText(path.substr(0, parent.size()), parent));
}

Key* FindKey(Store& s, std::string_view path) {
  for (auto& k : s)
    if (SameText(k.path, path)) return &k;
  return nullptr;
}

const Key* FindKey(const Store& s, std::string_view path) {
  return FindKey(const_cast<Store&>(s), path);
}

Value* FindValue(Key& k, std::string_view name) {
  for (auto& v : k.values)
    if (SameText(v.name, name)) return &v;
  return nullptr;
}

// The store holds the keys that were created or written to; their parents
// exist through them. Were every parent a stored key, a path of n names
// would store n paths of up to n names each: quadratic in the depth.
bool KeyExists(const Store& s, std::string_view path) {
  return std::any_of(s.begin(), s.end(), [&](const Key& k) { return IsWithin(k.path, path); });
}

Key& EnsureKey(Store& s, const std::string& path) {
  if (Key* k = FindKey(s, path)) return *k;
  s.push_back({path, {}});
  return s.back();
}

const char* RootName(HKEY root) {
  switch (root) {
    case HKEY_CLASSES_ROOT:
      return "HKEY_CLASSES_ROOT";
    case HKEY_LOCAL_MACHINE:
      return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
      return "HKEY_USERS";
    default:
      return "HKEY_CURRENT_USER";
  }
}

// ---- Text format ----

std::string Quote(std::string_view s) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

class Parser {
 public:
  Parser(std::string_view text, const std::string& file) : m_text(text), m_file(file) {}

  Store Parse() {
    Store store;
    Key* current = nullptr;
    // A byte-order mark, as editors on some systems write, is not part of the text.
    std::size_t pos = m_text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (pos < m_text.size()) {
      std::size_t end = m_text.find('\n', pos);
      if (end == std::string_view::npos) end = m_text.size();
      std::string_view line = m_text.substr(pos, end - pos);
      pos = end + 1;
      ++m_line;
      line = Trim(line);
      if (line.empty() || line[0] == ';' || line[0] == '#') continue;
      if (line[0] == '[') {
        if (line.back() != ']') Fail("a key line must end with \"]\"");
        const std::string path(Trim(line.substr(1, line.size() - 2)));
        if (!ValidPath(path)) Fail("malformed key name");
        current = &AddKey(store, path);
        continue;
      }
      if (!current) Fail("a value appears before any [key] line");
      ParseValue(line, *current);
    }
    return store;
  }

  // Like EnsureKey, but through an index of the keys read so far, so that a
  // large file parses in linear time rather than quadratic.
  Key& AddKey(Store& store, const std::string& path) {
    auto [it, added] = m_keys.try_emplace(Folded(path), store.size());
    if (added) store.push_back({path, {}});
    return store[it->second];
  }

  static std::string Folded(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
  }

  static bool ValidPath(std::string_view path) {
    if (path.empty() || path.front() == '\\' || path.back() == '\\') return false;
    if (path.find("\\\\") != std::string_view::npos) return false;
    // The file trims the ends of a [key] line, so a name ending in a space
    // would come back from the file as a different key.
    if (path.back() == ' ' || path.find(" \\") != std::string_view::npos) return false;
    return std::none_of(path.begin(), path.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw ERegistryException("Settings file \"" + m_file + "\" is damaged at line " +
                             std::to_string(m_line) + ": " + why);
  }

  static std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
      s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
      s.remove_suffix(1);
    return s;
  }

  // A quoted string starting at s[i]; i ends past the closing quote.
  std::string Quoted(std::string_view s, std::size_t& i) const {
    if (i >= s.size() || s[i] != '"') Fail("expected a quoted string");
    ++i;
    std::string out;
    while (true) {
      if (i >= s.size()) Fail("unterminated string");
      const char c = s[i++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i >= s.size()) Fail("unterminated string");
      const char e = s[i++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case '"':
        case '\\':
          out += e;
          break;
        case 'x': {
          const int hi = i < s.size() ? HexDigit(s[i]) : -1;
          const int lo = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
          if (hi < 0 || lo < 0) Fail("bad \\x escape");
          out += static_cast<char>(hi * 16 + lo);
          i += 2;
          break;
        }
        default:
          Fail(std::string("unknown escape \\") + e);
      }
    }
  }

  void ParseValue(std::string_view line, Key& key) {
    std::size_t i = 0;
    Value v;
    if (line[0] == '@') {
      i = 1;
    } else {
      v.name = Quoted(line, i);
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] != '=') Fail("expected \"=\" after the value name");
    ++i;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::string_view rest = line.substr(i);
    if (rest.size() > 6 && SameText(rest.substr(0, 6), "dword:")) {
      const std::string_view hex = rest.substr(6);
      if (hex.empty() || hex.size() > 8) Fail("a dword needs 1 to 8 hexadecimal digits");
      std::uint32_t n = 0;
      for (char c : hex) {
        const int d = HexDigit(c);
        if (d < 0) Fail("a dword needs 1 to 8 hexadecimal digits");
        n = n * 16 + static_cast<std::uint32_t>(d);
      }
      v.isInteger = true;
      v.number = static_cast<std::int32_t>(n);
    } else {
      v.text = Quoted(line, i);
      if (i != line.size()) Fail("unexpected text after the value");
    }
    // Values are indexed by key path and folded name, again for linear time.
    auto [it, added] =
        m_values.try_emplace(Folded(key.path) + '\n' + Folded(v.name), key.values.size());
    if (added)
      key.values.push_back(std::move(v));
    else
      key.values[it->second] = std::move(v);
  }

  std::string_view m_text;
  const std::string& m_file;
  int m_line = 0;
  std::unordered_map<std::string, std::size_t> m_keys;    // folded path -> index
  std::unordered_map<std::string, std::size_t> m_values;  // folded path, name -> index
};

}  // namespace

namespace registry {

Store ParseText(std::string_view text, const std::string& file) {
  return Parser(text, file).Parse();
}

std::string SerialiseText(const Store& store) {
  std::string out =
      "; Quorvelkit settings. One [key] line per key, then its values as\n"
      "; \"name\"=\"text\" or \"name\"=dword:hex; @ names the default value.\n";
  for (const Key& k : store) {
    out += "\n[" + k.path + "]\n";
    for (const Value& v : k.values) {
      out += v.name.empty() ? std::string("@") : Quote(v.name);
      if (v.isInteger) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08x", static_cast<std::uint32_t>(v.number));
        out += std::string("=dword:") + buf + "\n";
      } else {
        out += "=" + Quote(v.text) + "\n";
      }
    }
  }
  return out;
}

}  // namespace registry

namespace {

// ---- File access ----

std::string Directory(const std::string& file) {
  return file.substr(0, file.rfind('/'));
}

void MakeDirectories(const std::string& dir) {
  for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    const std::string part = dir.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      throw ERegistryException("Cannot create the settings directory \"" + part +
                               "\": " + std::strerror(errno));
  }
}

Store Load(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    throw ERegistryException("Cannot read the settings file \"" + file +
                             "\": " + std::strerror(errno));
  }
  std::string text;
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw ERegistryException("Cannot read the settings file \"" + file + "\"");
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    if (text.size() > kMaxFileSize) {
      ::close(fd);
      throw ERegistryException("Settings file \"" + file + "\" is too large");
    }
  }
  ::close(fd);
  return registry::ParseText(text, file);
}

// ---- Temporary files ----
//
// A writer names its temporary file after itself: "<store>.tmp.<pid>.<start>",
// where start is the process's start time from /proc, so that a later
// process with the same id is not mistaken for it (older versions wrote
// "<store>.tmp.<pid>"). A writer killed before its rename leaves the file
// behind; the next writer removes those of processes that are gone.

// The start time of a process in clock ticks after boot, as text; empty when
// it cannot be read (no such process, or no /proc).
std::string ProcessStart(long pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buf[1024];
  ssize_t n;
  do {
    n = ::read(fd, buf, sizeof buf - 1);
  } while (n < 0 && errno == EINTR);
  ::close(fd);
  if (n <= 0) return {};
  const std::string_view stat(buf, static_cast<std::size_t>(n));
  // The command name in parentheses may hold spaces and ")"; the fields
  // after its last ")" are state (3) to start time (22).
  std::size_t pos = stat.rfind(')');
  if (pos == std::string_view::npos) return {};
  ++pos;
  for (int field = 3; field <= 22; ++field) {
    while (pos < stat.size() && stat[pos] == ' ') ++pos;
    const std::size_t end = std::min(stat.find(' ', pos), stat.size());
    if (field == 22) return std::string(stat.substr(pos, end - pos));
    pos = end;
  }
  return {};
}

std::string TemporaryName(const std::string& file) {
  const long pid = ::getpid();
  const std::string start = ProcessStart(pid);
  return file + ".tmp." + std::to_string(pid) + (start.empty() ? "" : "." + start);
}

// Reads "<pid>" or "<pid>.<start>"; false for anything else, which is then
// not a file of ours.
bool ParseTemporarySuffix(std::string_view s, long& pid, std::string_view& start) {
  const std::size_t dot = s.find('.');
  const std::string_view id = s.substr(0, dot);
  start = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
  auto digits = [](std::string_view d) {
    return !d.empty() && d.size() <= 20 &&
           std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(id) || id.size() > 9 || (dot != std::string_view::npos && !digits(start)))
    return false;
  pid = std::stol(std::string(id));
  return pid > 0;  // 0 and below would name process groups, not a process
}

// Is the writer that named a temporary file (pid, start) still running?
bool WriterAlive(long pid, std::string_view start) {
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  if (start.empty()) return true;  // an older name: the id is all there is
  const std::string now = ProcessStart(pid);
  return now.empty() || now == start;  // unreadable: assume it is the writer
}

// Removes the temporary files beside `file` whose writers are gone. Called
// with the store locked; a live writer only has a temporary file while it
// holds that lock, so the identity check is a second guard, not the only one.
void RemoveStaleTemporaries(const std::string& file) {
  const std::string dir = Directory(file);
  const std::string prefix = file.substr(file.rfind('/') + 1) + ".tmp.";
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name(e->d_name);
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
    long pid = 0;
    std::string_view start;
    if (!ParseTemporarySuffix(name.substr(prefix.size()), pid, start)) continue;
    if (pid == ::getpid() && (start.empty() || start == ProcessStart(pid))) continue;
    if (!WriterAlive(pid, start)) stale.emplace_back(name);
  }
  ::closedir(d);
  for (const std::string& name : stale) ::unlink((dir + "/" + name).c_str());
}

// Writes a temporary file beside the store, flushes it and renames it over
// the store, so a reader sees either the old or the new contents. Text that
// Load would refuse as too large is not written: the old store stays.
void Save(const std::string& file, const Store& store) {
  const std::string text = registry::SerialiseText(store);
  if (text.size() > kMaxFileSize)
    throw ERegistryException("Cannot write the settings file \"" + file +
                             "\": the settings would exceed 64 MB");
  RemoveStaleTemporaries(file);
  const std::string tmp = TemporaryName(file);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    throw ERegistryException("Cannot write the settings file \"" + tmp +
                             "\": " + std::strerror(errno));
  std::size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), file.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    throw ERegistryException("Cannot write the settings file \"" + file + "\": " + why);
  }
  const int dfd = ::open(Directory(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Serialises read-modify-write cycles of all processes on one lock file.
class StoreLock {
 public:
  explicit StoreLock(const std::string& file) {
    MakeDirectories(Directory(file));
    m_fd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
      throw ERegistryException("Cannot lock the settings file \"" + file +
                               "\": " + std::strerror(errno));
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~StoreLock() { ::close(m_fd); }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  int m_fd = -1;
};

// Runs change on the current store; saves when it reports a change.
template <typename F>
bool Modify(F change) {
  const std::string file = TRegistry::StoreFileName();
  StoreLock lock(file);
  Store store = Load(file);
  const bool changed = change(store);
  if (changed) Save(file, store);
  return changed;
}

}  // namespace

std::string TRegistry::StoreFileName() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
      throw ERegistryException(
          "No configuration directory: neither XDG_CONFIG_HOME nor HOME is set");
    base = std::string(home) + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/quorvelkit/registry.txt";
}

void TRegistry::SetRootKey(HKEY root) {
  if (root == m_root) return;
  m_root = root;
  m_current.clear();
}

std::string TRegistry::FullPath(std::string_view key) const {
  std::string rel;
  if (!key.empty() && key.front() == '\\') {
    rel = key.substr(1);
  } else if (m_current.empty()) {
    rel = key;
  } else {
    rel = key.empty() ? m_current : m_current + "\\" + std::string(key);
  }
  while (!rel.empty() && rel.back() == '\\') rel.pop_back();
  std::string full = RootName(m_root);
  if (!rel.empty()) full += "\\" + rel;
  if (!Parser::ValidPath(full)) return {};
  return full;
}

std::string TRegistry::CurrentFullPath() const {
  std::string full = RootName(m_root);
  if (!m_current.empty()) full += "\\" + m_current;
  return full;
}

bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
  const std::string full = FullPath(key);
  if (full.empty()) return false;
  bool exists = full == RootName(m_root) || qk::KeyExists(Load(StoreFileName()), full);
  if (!exists && canCreate) {
    Modify([&](Store& s) {
      if (qk::KeyExists(s, full)) return false;
      EnsureKey(s, full);
      return true;
    });
    exists = true;
  }
  if (exists) {
    const std::size_t cut = std::strlen(RootName(m_root));
    m_current = full.size() > cut ? full.substr(cut + 1) : std::string();
  }
  return exists;
}

bool TRegistry::CreateKey(std::string_view key) {
  const std::string full = FullPath(key);
  if (full.empty()) return false;
  Modify([&](Store& s) {
    if (qk::KeyExists(s, full)) return false;
    EnsureKey(s, full);
    return true;
  });
  return true;
}

bool TRegistry::KeyExists(std::string_view key) const {
  const std::string full = FullPath(key);
  return !full.empty() && qk::KeyExists(Load(StoreFileName()), full);
}

bool TRegistry::DeleteKey(std::string_view key) {
  const std::string full = FullPath(key);
  if (full.empty() || full == RootName(m_root)) return false;
  const bool removed = Modify([&](Store& s) {
    const auto first =
        std::find_if(s.begin(), s.end(), [&](const Key& k) { return IsWithin(k.path, full); });
    if (first == s.end()) return false;
    const auto at = first - s.begin();
    s.erase(std::remove_if(first, s.end(), [&](const Key& k) { return IsWithin(k.path, full); }),
            s.end());
    // The parent outlives its child even when nothing else kept it.
    const std::string parent = full.substr(0, full.rfind('\\'));
    if (parent != RootName(m_root) && !qk::KeyExists(s, parent))
      s.insert(s.begin() + at, Key{parent, {}});
    return true;
  });
  if (removed && IsWithin(CurrentFullPath(), full)) m_current.clear();
  return removed;
}

bool TRegistry::HasSubKeys() const {
  TStringList names;
  GetKeyNames(names);
  return names.Count() > 0;
}

void TRegistry::GetKeyNames(TStringList& names) const {
  names.Clear();
  const std::string parent = CurrentFullPath();
  std::unordered_set<std::string> seen;  // folded names
  for (const Key& k : Load(StoreFileName())) {
    if (k.path.size() <= parent.size() + 1 || !IsWithin(k.path, parent)) continue;
    const std::string_view rest = std::string_view(k.path).substr(parent.size() + 1);
    const std::string_view name = rest.substr(0, rest.find('\\'));
    if (seen.insert(Parser::Folded(name)).second) names.Add(std::string(name));
  }
}

void TRegistry::GetValueNames(TStringList& names) const {
  names.Clear();
  const Store s = Load(StoreFileName());
  if (const Key* k = FindKey(s, CurrentFullPath()))
    for (const Value& v : k->values) names.Add(v.name);
}

bool TRegistry::ValueExists(std::string_view name) const {
  Store s = Load(StoreFileName());
  Key* k = FindKey(s, CurrentFullPath());
  return k && FindValue(*k, name);
}

bool TRegistry::DeleteValue(std::string_view name) {
  const std::string path = CurrentFullPath();
  return Modify([&](Store& s) {
    Key* k = FindKey(s, path);
    if (!k) return false;
    const auto before = k->values.size();
    std::erase_if(k->values, [&](const Value& v) { return SameText(v.name, name); });
    return k->values.size() != before;
  });
}

std::string TRegistry::ReadString(std::string_view name) const {
  Store s = Load(StoreFileName());
  Key* k = FindKey(s, CurrentFullPath());
  Value* v = k ? FindValue(*k, name) : nullptr;
  if (!v) return {};
  if (v->isInteger) throw ERegistryException("Invalid data type for '" + std::string(name) + "'");
  return v->text;
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
  const std::string path = CurrentFullPath();
  Modify([&](Store& s) {
    Key& k = EnsureKey(s, path);
    Value* v = FindValue(k, name);
    if (!v) {
      k.values.push_back({std::string(name), false, std::string(value), 0});
    } else {
      v->isInteger = false;
      v->text = value;
    }
    return true;
  });
}

int TRegistry::ReadInteger(std::string_view name) const {
  Store s = Load(StoreFileName());
  Key* k = FindKey(s, CurrentFullPath());
  Value* v = k ? FindValue(*k, name) : nullptr;
  if (!v || !v->isInteger)
    throw ERegistryException("Invalid data type for '" + std::string(name) + "'");
  return v->number;
}

void TRegistry::WriteInteger(std::string_view name, int value) {
  const std::string path = CurrentFullPath();
  Modify([&](Store& s) {
    Key& k = EnsureKey(s, path);
    Value* v = FindValue(k, name);
    if (!v) {
      k.values.push_back({std::string(name), true, {}, value});
    } else {
      v->isInteger = true;
      v->text.clear();
      v->number = value;
    }
    return true;
  });
}

}  // namespace qk
