// Backend selection.
#include "quorvelkit/host/Host.h"

#include <cstdlib>

#include "quorvelkit/rtl/Exceptions.h"
#ifdef QK_HAVE_SDL
#include "sdl/SdlPlatform.h"
#endif

namespace qk::host {

// The match is exact and case-sensitive, and empty text counts as auto.
THostKind ParseHostKind(const std::string& text) {
  if (text == "headless") return THostKind::Headless;
  if (text == "sdl") return THostKind::Sdl;
  if (text == "auto" || text.empty()) return THostKind::Auto;
  throw EConvertError("unknown host '" + text + "' (expected headless, sdl or auto)");
}

THostKind HostKindFromEnvironment() {
  const char* v = std::getenv("QK_HOST");
  if (!v) return THostKind::Auto;
  try {
    return ParseHostKind(v);
  } catch (const EConvertError&) {
    // A bad value in the environment falls back to automatic choice, while the same text passed to
    // ParseHostKind directly throws.
    return THostKind::Auto;
  }
}

bool SdlAvailable() {
#ifdef QK_HAVE_SDL
  return true;
#else
  return false;
#endif
}

namespace {

bool DisplayPresent() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

THost::THost(THostKind kind, TClockMode clock) {
  if (kind == THostKind::Auto) kind = HostKindFromEnvironment();
  bool detected = false;
  if (kind == THostKind::Auto) {
    // Marks that SDL was only guessed. A guess that fails to open falls through to headless, but
    // an explicit choice, by argument or environment, throws instead.
    detected = true;
    kind = SdlAvailable() && DisplayPresent() ? THostKind::Sdl : THostKind::Headless;
  }
  if (kind == THostKind::Sdl) {
#ifdef QK_HAVE_SDL
    m_platform = TSdlPlatform::Create();
    if (!m_platform && !detected) throw EInvalidOperation("sdl host: no display could be opened");
#else
    (void)detected;
    throw EInvalidOperation("sdl host: this build has no SDL backend");
#endif
  }
  if (!m_platform) {
    // Detection found a display that would not open: run headless instead.
    auto headless = std::make_unique<THeadlessPlatform>(clock);
    // A plain pointer for access to the headless calls; m_platform owns the object.
    m_headless = headless.get();
    m_platform = std::move(headless);
  }
  // The platform that was current is kept and put back by the destructor, so nested hosts must be
  // destroyed in reverse order of creation.
  m_previous = SetPlatform(m_platform.get());
}

THost::~THost() { SetPlatform(m_previous); }

}  // namespace qk::host
