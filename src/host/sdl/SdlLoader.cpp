// The SDL entry points the backend calls, resolved at run time.
//
// The host does not link libSDL2: every SDL function the backend uses is
// defined here with SDL's own signature and forwards to the function of the
// same name in libSDL2, which is opened with dlopen on the first call (the
// backend's SDL_Init). A program that never chooses the sdl host never
// loads SDL nor the libraries behind it (X11, Wayland, audio, D-Bus: some
// fifty), which is most of a headless run's start-up time.
//
// If libSDL2 cannot be opened, or lacks one of the functions, SDL_Init fails
// and SDL_GetError says why, so the host reports "no display could be
// opened" as it would for a missing display. A new SDL call in the backend
// needs one line in the list below; the link fails until it has one.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

// X(return type, name, parameters, arguments)
#define QK_SDL_FORWARDED(X)                                                                   \
  X(int, SDL_CaptureMouse, (SDL_bool a), (a))                                                 \
  X(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,                                         \
    (void* a, int b, int c, int d, int e, Uint32 f), (a, b, c, d, e, f))                      \
  X(SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor a), (a))                           \
  X(SDL_Window*, SDL_CreateWindow, (const char* a, int b, int c, int d, int e, Uint32 f),     \
    (a, b, c, d, e, f))                                                                       \
  X(void, SDL_DestroyWindow, (SDL_Window * a), (a))                                           \
  X(void, SDL_FreeCursor, (SDL_Cursor * a), (a))                                              \
  X(void, SDL_FreeSurface, (SDL_Surface * a), (a))                                            \
  X(void, SDL_free, (void* a), (a))                                                           \
  X(char*, SDL_GetClipboardText, (void), ())                                                  \
  X(const char*, SDL_GetCurrentVideoDriver, (void), ())                                       \
  X(int, SDL_GetDisplayBounds, (int a, SDL_Rect* b), (a, b))                                  \
  X(Uint32, SDL_GetGlobalMouseState, (int* a, int* b), (a, b))                                \
  X(SDL_Keymod, SDL_GetModState, (void), ())                                                  \
  X(Uint32, SDL_GetMouseState, (int* a, int* b), (a, b))                                      \
  X(Uint64, SDL_GetTicks64, (void), ())                                                       \
  X(void*, SDL_GetWindowData, (SDL_Window * a, const char* b), (a, b))                        \
  X(Uint32, SDL_GetWindowFlags, (SDL_Window * a), (a))                                        \
  X(SDL_Window*, SDL_GetWindowFromID, (Uint32 a), (a))                                        \
  X(void, SDL_GetWindowPosition, (SDL_Window * a, int* b, int* c), (a, b, c))                 \
  X(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * a), (a))                                \
  X(void, SDL_HideWindow, (SDL_Window * a), (a))                                              \
  X(void, SDL_MaximizeWindow, (SDL_Window * a), (a))                                          \
  X(void, SDL_MinimizeWindow, (SDL_Window * a), (a))                                          \
  X(int, SDL_PollEvent, (SDL_Event * a), (a))                                                 \
  X(int, SDL_PushEvent, (SDL_Event * a), (a))                                                 \
  X(void, SDL_RaiseWindow, (SDL_Window * a), (a))                                             \
  X(Uint32, SDL_RegisterEvents, (int a), (a))                                                 \
  X(void, SDL_RestoreWindow, (SDL_Window * a), (a))                                           \
  X(int, SDL_SetClipboardText, (const char* a), (a))                                          \
  X(void, SDL_SetCursor, (SDL_Cursor * a), (a))                                               \
  X(void, SDL_SetWindowBordered, (SDL_Window * a, SDL_bool b), (a, b))                        \
  X(void*, SDL_SetWindowData, (SDL_Window * a, const char* b, void* c), (a, b, c))            \
  X(int, SDL_SetWindowHitTest, (SDL_Window * a, SDL_HitTest b, void* c), (a, b, c))           \
  X(void, SDL_SetWindowMaximumSize, (SDL_Window * a, int b, int c), (a, b, c))                \
  X(void, SDL_SetWindowMinimumSize, (SDL_Window * a, int b, int c), (a, b, c))                \
  X(void, SDL_SetWindowPosition, (SDL_Window * a, int b, int c), (a, b, c))                   \
  X(void, SDL_SetWindowResizable, (SDL_Window * a, SDL_bool b), (a, b))                       \
  X(void, SDL_SetWindowSize, (SDL_Window * a, int b, int c), (a, b, c))                       \
  X(void, SDL_SetWindowTitle, (SDL_Window * a, const char* b), (a, b))                        \
  X(int, SDL_ShowCursor, (int a), (a))                                                        \
  X(void, SDL_ShowWindow, (SDL_Window * a), (a))                                              \
  X(void, SDL_StartTextInput, (void), ())                                                     \
  X(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * a, const SDL_Rect* b, int c), (a, b, c)) \
  X(int, SDL_UpperBlit, (SDL_Surface * a, const SDL_Rect* b, SDL_Surface* c, SDL_Rect* d),    \
    (a, b, c, d))                                                                             \
  X(int, SDL_WaitEvent, (SDL_Event * a), (a))                                                 \
  X(int, SDL_WaitEventTimeout, (SDL_Event * a, int b), (a, b))

// The calls that work, or fail the way SDL fails, without the library.
#define QK_SDL_FUNCTIONS(X)                  \
  QK_SDL_FORWARDED(X)                        \
  X(int, SDL_Init, (Uint32 a), (a))          \
  X(void, SDL_Quit, (void), ())              \
  X(char*, SDL_getenv, (const char* a), (a)) \
  X(const char*, SDL_GetError, (void), ())

namespace {

// The resolved functions; all or nothing.
struct SdlApi {
#define QK_SDL_POINTER(ret, name, params, args) decltype(&::name) name = nullptr;
  QK_SDL_FUNCTIONS(QK_SDL_POINTER)
#undef QK_SDL_POINTER
  bool loaded = false;
  std::string error;  // why loading failed
};

// The library's run-time name (its SONAME), never the development link.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

SdlApi& Api() {
  static SdlApi api;
  static std::once_flag once;
  std::call_once(once, [] {
    void* lib = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      api.error = std::string("cannot load SDL: ") + (why ? why : kSdlLibrary);
      return;
    }
    SdlApi found;
#define QK_SDL_RESOLVE(ret, name, params, args)                               \
  found.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name));        \
  if (!found.name) {                                                          \
    api.error = std::string(kSdlLibrary) + " has no " #name " (SDL too old)"; \
    dlclose(lib);                                                             \
    return;                                                                   \
  }
    QK_SDL_FUNCTIONS(QK_SDL_RESOLVE)
#undef QK_SDL_RESOLVE
    // The library stays open for the life of the process: SDL registers
    // handlers with the system libraries it loads and cannot be unloaded.
    found.loaded = true;
    api = found;
  });
  return api;
}

// A call other than SDL_Init before SDL was loaded: the backend calls
// SDL_Init first and stops when it fails, so this is a programming error.
[[noreturn]] void NotLoaded(const char* name) {
  std::fprintf(stderr, "quorvelkit: %s called but SDL is not loaded (%s)\n", name,
               Api().error.c_str());
  std::abort();
}

}  // namespace

extern "C" {

#define QK_SDL_FORWARD(ret, name, params, args) \
  ret name params {                             \
    const SdlApi& api = Api();                  \
    if (!api.loaded) NotLoaded(#name);          \
    return api.name args;                       \
  }
QK_SDL_FORWARDED(QK_SDL_FORWARD)
#undef QK_SDL_FORWARD

// SDL_Init and SDL_GetError report a failed load the way SDL reports its
// own failures; SDL_getenv falls back to the environment.
int SDL_Init(Uint32 flags) {
  return Api().loaded ? Api().SDL_Init(flags) : -1;
}
void SDL_Quit(void) {
  if (Api().loaded) Api().SDL_Quit();
}
char* SDL_getenv(const char* name) {
  return Api().loaded ? Api().SDL_getenv(name) : std::getenv(name);
}
const char* SDL_GetError(void) {
  return Api().loaded ? Api().SDL_GetError() : Api().error.c_str();
}

}  // extern "C"
