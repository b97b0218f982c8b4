// The whole path a form file takes: arbitrary text is read as a form through
// every registered class (the standard controls and the whole pack, so a new
// component is fuzzed as soon as it is registered), then the form is shown,
// laid out and painted on the headless host. Every input must either fail
// with one of the library's exceptions or load and paint; a crash, a
// sanitizer report, a hang or runaway memory is a finding.
#include <cstdint>
#include <string_view>

#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/Forms.h"
#include "quorvelkit/gdi/Surface.h"
#include "quorvelkit/host/Host.h"
#include "quorvelkit/pack/Registration.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace {

// A form client area past this is skipped: its one surface alone may take
// gigabytes, which is the size limit working, not a finding. Controls on a
// form may be as large as the text says; they must cost only what shows.
constexpr long long kMaxClientPixels = 2048LL * 2048;

void Init() {
  static qk::host::THost host(qk::host::THostKind::Headless, qk::host::TClockMode::Manual);
  qk::Application->Initialize();
  qk::RegisterPackClasses();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (Init(), true);
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qk::TReadOptions options;
  options.IgnoreMissingHandlers = true;
  qk::TOwnedPtr<qk::TComponent> root;
  try {
    root.reset(qk::ReadComponentText(text, nullptr, options));
  } catch (const qk::Exception&) {
    return 0;
  }
  // A root that is a control is shown on a form of its own.
  qk::TOwnedPtr<qk::TForm> holder;
  auto* form = dynamic_cast<qk::TCustomForm*>(root.get());
  if (!form) {
    auto* control = dynamic_cast<qk::TControl*>(root.get());
    if (!control) return 0;
    holder.reset(new qk::TForm(nullptr));
    holder->SetClientWidth(320);
    holder->SetClientHeight(240);
    try {
      control->SetParent(holder.get());
    } catch (const qk::Exception&) {
      return 0;
    }
    form = holder.get();
  }
  const qk::TRect client = form->ClientRect();
  if (static_cast<long long>(client.Width()) * client.Height() > kMaxClientPixels) return 0;
  try {
    form->Show();
    qk::Application->ProcessMessages();
    qk::gdi::Surface pixels;
    form->PaintTo(pixels);
    form->Hide();
    qk::Application->ProcessMessages();
  } catch (const qk::Exception&) {
  }
  root.reset();  // the control goes before the form that holds it
  holder.reset();
  qk::Application->ProcessMessages();
  return 0;
}
