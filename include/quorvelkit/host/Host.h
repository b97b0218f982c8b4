// Choosing and installing the platform at start-up.
// THost picks the backend (sdl when built in, a display is reachable and it
// is not disabled; headless otherwise), installs it for the control layer,
// and uninstalls it when it goes.
#pragma once

#include <memory>
#include <string>

#include "quorvelkit/controls/Platform.h"
#include "quorvelkit/host/Headless.h"

namespace qk::host {

enum class THostKind { Auto, Headless, Sdl };

// Reads QK_HOST ("headless" or "sdl"); Auto when unset or unknown.
THostKind HostKindFromEnvironment();
// Parses "headless", "sdl" or "auto"; raises EConvertError on anything else.
THostKind ParseHostKind(const std::string& text);
// Whether this build has the SDL backend.
bool SdlAvailable();

// Owns the running platform. One at a time per process; the previous
// platform is put back on destruction. An explicit kind beats QK_HOST,
// which beats detection. Asking for sdl where it cannot start raises
// EInvalidOperation with the reason; a detected display that cannot be
// opened falls back to headless.
class THost {
 public:
  explicit THost(THostKind kind = THostKind::Auto, TClockMode clock = TClockMode::Real);
  ~THost();
  THost(const THost&) = delete;
  THost& operator=(const THost&) = delete;

  TPlatform& Platform() const { return *m_platform; }
  // The headless platform, or null when the sdl one runs.
  THeadlessPlatform* Headless() const { return m_headless; }
  std::string Name() const { return m_platform->Name(); }

 private:
  std::unique_ptr<TPlatform> m_platform;
  THeadlessPlatform* m_headless = nullptr;
  TPlatform* m_previous = nullptr;
};

}  // namespace qk::host
