// The one lock around FreeType and fontconfig, which are not thread-safe
// across faces that share a library. Recursive, because a font's
// destructor may run while the font cache holds the lock.
#pragma once

#include <mutex>

namespace qk::gdi {

std::recursive_mutex& FontMutex();

class FontLock {
 public:
  FontLock() : m_lock(FontMutex()) {}

 private:
  std::lock_guard<std::recursive_mutex> m_lock;
};

}  // namespace qk::gdi
