// End to end through a real X server: a form in the sdl host on its own
// Xvfb, a button clicked with xdotool, and the window's pixels (read from
// Xvfb's frame-buffer file) compared with the headless render of the form.
// Skips when Xvfb, xdotool or the SDL backend is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/ExtCtrls.h"
#include "quorvelkit/host/Host.h"

namespace qk::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Splits PATH at its colons and tests each directory for an executable of that name. The last
// entry has no colon after it, so end is npos there and the loop breaks after testing it. With the
// fallback "/usr/bin:/bin", start is 0 and end 8, then start is 9 and end npos. Empty entries are
// skipped.
bool OnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= p.size()) {
    std::size_t end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// An Xvfb of our own on a free display, stopped on destruction.
class VirtualServer {
 public:
  // Takes the first display number from 90 to 189 with neither a lock file nor a socket, starts
  // the server there and waits up to ten seconds for it. After a timeout m_pid stays set, so the
  // destructor still stops the process.
  bool Start() {
    m_dir = fs::temp_directory_path() / ("qk-xvfb-" + std::to_string(getpid()));
    fs::create_directories(m_dir);
    for (int n = 90; n < 190; ++n) {
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists(lock) || fs::exists(sock)) continue;
      m_display = n;
      break;
    }
    if (m_display < 0) return false;
    std::string display = ":" + std::to_string(m_display);
    m_pid = fork();
    if (m_pid == 0) {
      execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-fbdir",
             m_dir.c_str(), "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      // Reached only when execlp fails. _exit ends the child without running the exit handlers or
      // flushing the stdio buffers copied from the test process; the parent's waitpid then sees
      // the exit and Start returns false.
      _exit(127);
    }
    if (m_pid < 0) return false;
    std::string sock = "/tmp/.X11-unix/X" + std::to_string(m_display);
    for (auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;) {
      // Both are needed: clients connect through the socket, and ReadScreen opens the frame-buffer
      // file.
      if (fs::exists(sock) && fs::exists(m_dir / "Xvfb_screen0")) return true;
      int status;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        // The child has been reaped, so its pid may be reused; -1 keeps the destructor from
        // signalling it.
        m_pid = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  ~VirtualServer() {
    // The test for a positive pid matters: kill with -1 would signal every process the user may
    // signal.
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      // Polls 100 times at 20 ms, about two seconds, for a normal exit. The last round falls back
      // to SIGKILL and a blocking wait, so no zombie is left.
      for (int i = 0; i < 100; ++i) {
        int status;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (i == 99) {
          kill(m_pid, SIGKILL);
          waitpid(m_pid, &status, 0);
        }
      }
    }
    // The error_code overload reports a failed removal through ec, where the other would throw out
    // of a destructor.
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  std::string Display() const { return ":" + std::to_string(m_display); }
  fs::path FrameBuffer() const { return m_dir / "Xvfb_screen0"; }

 private:
  fs::path m_dir;
  int m_display = -1;
  pid_t m_pid = -1;
};

// Reads four bytes, highest first: 00 00 00 20 in hex gives 32. The caller must make sure that at
// + 3 is inside the data.
std::uint32_t Be32(const std::vector<unsigned char>& d, std::size_t at) {
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) |
         (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}

// Reads a rectangle of the X screen from Xvfb's XWD frame-buffer file.
bool ReadScreen(const fs::path& file, const TRect& r, gdi::Surface& out) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
  // Covers every header field read below; the last one, at offset 76, ends at byte 79.
  if (d.size() < 100) return false;
  std::uint32_t headerSize = Be32(d, 0), byteOrder = Be32(d, 28), bpp = Be32(d, 44);
  std::uint32_t bytesPerLine = Be32(d, 48), width = Be32(d, 16), height = Be32(d, 20);
  std::uint32_t ncolors = Be32(d, 76);
  if (bpp != 32 || r.Right > static_cast<int>(width) || r.Bottom > static_cast<int>(height)) return false;
  // The pixels follow the header and a colour table of 12 bytes an entry.
  std::size_t data = headerSize + std::size_t{ncolors} * 12;
  out = gdi::Surface(r.Width(), r.Height());
  for (int y = r.Top; y < r.Bottom; ++y) {
    for (int x = r.Left; x < r.Right; ++x) {
      std::size_t at = data + std::size_t(y) * bytesPerLine + std::size_t(x) * 4;
      if (at + 4 > d.size()) return false;
      // Byte order 0 means the lowest byte comes first: 33 22 11 00 gives 0x112233. In the other
      // order the first byte is the unused one, and 00 11 22 33 gives the same value.
      std::uint32_t v = byteOrder == 0 ? (std::uint32_t{d[at]} | std::uint32_t{d[at + 1]} << 8 |
                                          std::uint32_t{d[at + 2]} << 16)
                                       : (std::uint32_t{d[at + 1]} << 16 | std::uint32_t{d[at + 2]} << 8 |
                                          std::uint32_t{d[at + 3]});
      out.Set(x - r.Left, y - r.Top, v & 0xFFFFFF);
    }
  }
  return true;
}

// Pumps the loop until done() or the time runs out.
template <class F>
bool PumpUntil(F done, int ms) {
  for (auto until = Clock::now() + std::chrono::milliseconds(ms); Clock::now() < until;) {
    Application->ProcessMessages();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One last look after the deadline, since done() may have become true during the final sleep.
  return done();
}

TEST(SdlEndToEndTest, ClickRunsOnClickAndTheWindowShowsTheHeadlessPixels) {
  if (!host::SdlAvailable()) GTEST_SKIP() << "built without the SDL backend";
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  VirtualServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  std::string oldDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  // Set before the host is built, so that SDL connects to this server. The inner block then
  // destroys the form and the host while the server is still running, and before DISPLAY is put
  // back.
  setenv("DISPLAY", server.Display().c_str(), 1);
  {
    host::THost host(host::THostKind::Sdl);
    ASSERT_EQ(host.Name(), "sdl");
    Application->Initialize();
    Application->ResetTerminated();
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(120, 80, 240, 120);
    form.SetCaption("end to end");
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetBounds(10, 10, 200, 13);
    label->SetCaption("Click the button");
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 30, 100, 40);
    panel->SetCaption("Panel");
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetBounds(130, 70, 90, 30);
    button->SetCaption("Press");
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    form.Show();
    // The condition never holds, so this pumps for the full 700 ms.
    PumpUntil([] { return false; }, 700);  // mapped, exposed and painted

    TPoint origin = form.ClientOrigin();
    TRect onScreen = Bounds(origin.X, origin.Y, form.ClientWidth(), form.ClientHeight());
    gdi::Surface shown, rendered;
    ASSERT_TRUE(ReadScreen(server.FrameBuffer(), onScreen, shown));
    form.PaintTo(rendered);
    long differing = 0;
    // Only the low 24 bits are compared, so a differing top byte does not count.
    for (int y = 0; y < rendered.Height(); ++y)
      for (int x = 0; x < rendered.Width(); ++x)
        if ((shown.At(x, y) & 0xFFFFFF) != (rendered.At(x, y) & 0xFFFFFF)) ++differing;
    EXPECT_EQ(differing, 0) << "pixels that differ between the window and the headless render";
    // Two blank surfaces would also agree in every pixel; the ink count rules that out.
    long ink = 0;  // the capture really shows the form: text and frames in black
    for (int y = 0; y < shown.Height(); ++y)
      for (int x = 0; x < shown.Width(); ++x) ink += (shown.At(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(ink, 100);

    // The middle of the 90 by 30 button, turned into screen coordinates because xdotool moves the
    // pointer on the screen.
    TPoint target = button->ClientToScreen({45, 15});
    std::string cmd = "DISPLAY=" + server.Display() + " timeout 10 xdotool mousemove " +
                      std::to_string(target.X) + " " + std::to_string(target.Y) + " click 1";
    // system() blocks without pumping, so the click waits in the queue until PumpUntil runs the
    // loop. The timeout command ends a hung xdotool with a non-zero status, which fails here.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(PumpUntil([&] { return clicks > 0; }, 3000));
    EXPECT_EQ(clicks, 1);
  }
  if (oldDisplay.empty()) {
    unsetenv("DISPLAY");
  } else {
    setenv("DISPLAY", oldDisplay.c_str(), 1);
  }
}

}  // namespace
}  // namespace qk::test
