// The test classes' published properties and registration.
#include "TestClasses.h"

#include <mutex>

#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/Streams.h"

namespace qk::test {

// Both TTestWidget and TTestFont count themselves, so one widget adds 2: itself and its embedded
// Font. TTestPicture is not counted.
int g_liveObjects = 0;
std::vector<std::string> g_trace;

namespace {

// Built on first use and then shared, so the font's Style and the widget's Options refer to the
// same set type.
const TTypeInfo* FontStyleType() {
  static const TTypeInfo* t =
      SetType("TFontStyles", EnumType("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}));
  return t;
}
const TTypeInfo* ColorType() {
  // The range covers all of int32 because system colours have the top bit set and are negative
  // here: clBtnFace, 0x8000000F, is -2147483633.
  static const TTypeInfo* t = SubrangeType("TColor", INT32_MIN, INT32_MAX);
  return t;
}

}  // namespace

void RegisterTestClasses() {
  static std::once_flag once;
  // Each test that needs the classes may call this function; the body runs once even if calls
  // overlap.
  std::call_once(once, [] {
    RegisterClasses({TTestWidget::ClassInfo(), TTestPanel::ClassInfo(), TTestForm::ClassInfo()});
    struct Entry {
      const char* name;
      TTestColor value;
    };
    // Static storage lets the two lambdas below use the table without capturing it and keeps it
    // alive after this function returns.
    static const Entry kColors[] = {{"clBtnFace", clBtnFace}, {"clWindowText", clWindowText},
                                    {"clRed", clRed}};
    // The first callback turns an identifier into a value, the second a value into an identifier:
    // clRed and 255 map to each other. Both return false for anything outside the table and leave
    // the output untouched.
    RegisterIntegerConsts(
        "TColor",
        [](std::string_view ident, std::int64_t& v) {
          for (const Entry& e : kColors) {
            if (detail::SameText(ident, e.name)) {
              v = e.value;
              return true;
            }
          }
          return false;
        },
        [](std::int64_t v, std::string& ident) {
          for (const Entry& e : kColors) {
            if (v == e.value) {
              ident = e.name;
              return true;
            }
          }
          return false;
        },
        true);
  });
}

// The defaults repeat the member initialisers in the class, such as 8 for Size. Change both
// together, or a freshly built font will not count as having default values.
void TTestFont::Publish(TPublisher<TTestFont>& p) {
  p.String("Name", &TTestFont::Name, &TTestFont::Name, "MS Sans Serif");
  p.Integer("Size", &TTestFont::Size, &TTestFont::Size, 8);
  p.Set("Style", &TTestFont::Style, &TTestFont::Style, TTestFontStyles{}, FontStyleType());
  p.Integer("Color", &TTestFont::Color, &TTestFont::Color, clWindowText, ColorType());
}

void TTestFont::Assign(const TPersistent* Source) {
  // The cast gives null for a null Source as well as for another class, so both cases go to the
  // inherited Assign.
  if (auto* f = dynamic_cast<const TTestFont*>(Source)) {
    Name = f->Name;
    Size = f->Size;
    Style = f->Style;
    Color = f->Color;
    return;
  }
  inherited::Assign(Source);
}

// The last argument says whether there is anything to write, so an empty picture has no Data
// entry.
void TTestPicture::DefineProperties(TFiler& Filer) {
  Filer.DefineBinaryProperty(
      "Data",
      [this](TStream& s) {
        // Sized to the whole stream before reading, which replaces any earlier bytes; an empty
        // stream just leaves Bytes empty.
        Bytes.assign(static_cast<std::size_t>(s.Size()), '\0');
        if (!Bytes.empty()) s.ReadBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
      },
      [this](TStream& s) { s.WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size())); },
      !Bytes.empty());
}

TTestWidget::TTestWidget(TComponent* AOwner) : TComponent(AOwner) { ++g_liveObjects; }

TTestWidget::~TTestWidget() {
  --g_liveObjects;
  // Takes this widget off the peer's list so the peer does not later notify a destroyed object. If
  // the peer went first, Notification has already cleared m_peer.
  if (m_peer) m_peer->RemoveFreeNotification(this);
}

// Each default must equal the value a new widget starts with;
// ConstructorValuesEqualTheDeclaredDefaults checks this for the simple, writable properties. The
// order of calls is the order of the table, after the inherited entries.
void TTestWidget::Publish(TPublisher<TTestWidget>& p) {
  p.Integer("Width", &TTestWidget::Width, &TTestWidget::SetWidth, 65);
  p.Integer("Percent", &TTestWidget::Percent, &TTestWidget::Percent, 50,
            SubrangeType("TPercentType", 0, 100));
  p.Bool("Visible", &TTestWidget::Visible, &TTestWidget::Visible, true);
  p.Char("Accel", &TTestWidget::Accel, &TTestWidget::Accel, 'A');
  p.Enum("Kind", &TTestWidget::Kind, &TTestWidget::Kind, tkTwo,
         EnumType("TTestKind", {"tkOne", "tkTwo", "tkThree"}));
  p.Set("Options", &TTestWidget::Options, &TTestWidget::Options, TTestFontStyles{fsBold},
        FontStyleType());
  p.Float("Ratio", &TTestWidget::Ratio, &TTestWidget::Ratio, 1.5L);
  p.String("Caption", &TTestWidget::Caption, &TTestWidget::Caption);
  p.Integer("Color", &TTestWidget::Color, &TTestWidget::Color, clBtnFace, ColorType());
  p.Class("Font", &TTestWidget::Font);
  p.Class("Picture", &TTestWidget::Picture);
  p.Strings("Items", &TTestWidget::Items);
  // Written through SetPeer and not straight to the field, so that a peer set by property also
  // gets its free notification.
  p.Component("Peer", &TTestWidget::Peer, &TTestWidget::SetPeer);
  p.Integer("Result", &TTestWidget::Result, nullptr, 7);
  p.Integer("Scratch", &TTestWidget::Scratch, &TTestWidget::Scratch, 0).Stored(false);
  p.Event("OnClick", &TTestWidget::OnClick);
  p.Event("OnValue", &TTestWidget::OnValue, "TValueEvent");
}

void TTestWidget::SetWidth(int value) {
  // Leaves a trace only while the component is being read. The entry holds the name as it is at
  // that moment, which works because Name precedes Width in the property table.
  if (ComponentState().Contains(csReading)) g_trace.push_back("read " + Name());
  m_width = value;
}

void TTestWidget::SetPeer(TTestWidget* value) {
  // Setting the same peer again must not drop or repeat the notification.
  if (m_peer == value) return;
  // The old peer is released before the pointer changes, and the new one is asked to report its
  // destruction. Null just clears the link.
  if (m_peer) m_peer->RemoveFreeNotification(this);
  m_peer = value;
  if (m_peer) m_peer->FreeNotification(this);
}

void TTestWidget::Loaded() {
  inherited::Loaded();
  // Lets a test make loading fail on demand. It raises before the trace entry is added, so a
  // refused widget leaves no "loaded" line.
  if (Caption == "!fail") throw EInvalidOperation("refused");
  // A widget A with peer B gives "loaded A peer B"; without a peer the entry is "loaded A".
  g_trace.push_back("loaded " + Name() + (m_peer ? " peer " + m_peer->Name() : std::string()));
}

void TTestWidget::Notification(TComponent* AComponent, TOperation Operation) {
  // Forgets a peer that is being removed, so neither SetPeer nor the destructor calls into it
  // afterwards.
  if (Operation == opRemove && AComponent == m_peer) m_peer = nullptr;
  inherited::Notification(AComponent, Operation);
}

void TTestWidget::DefineProperties(TFiler& Filer) {
  Filer.DefineProperty(
      "Extra",
      [this](const TFormValue& v) {
        // Any other kind of value raises before Extra is changed. The writer below produces the
        // same kind, so what is written can be read back.
        if (v.Kind != TValueKind::vaString) throw EReadError("Extra takes a string");
        Extra = v.Text;
      },
      [this] {
        TFormValue v;
        v.Kind = TValueKind::vaString;
        v.Text = Extra;
        return v;
      },
      !Extra.empty());
}

// The new default has to match the SetWidth(100) in the panel's constructor.
void TTestPanel::Publish(TPublisher<TTestPanel>& p) {
  // A panel is wider by default and shows no caption property of its own.
  p.Inherited("Width").Default(100);
}

void TTestPanel::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Searches the components of Root, not of this panel: nesting follows Parent, while the nested
  // panels are owned by the root. They are reported in Root's component order.
  for (int i = 0; i < Root->ComponentCount(); ++i) {
    auto* panel = dynamic_cast<TTestPanel*>(Root->Components(i));
    if (panel && panel->Parent == this) Proc(panel);
  }
}

void TTestForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // The inherited children come first; the form then adds those of its own components that are
  // panels with this form as Parent.
  inherited::GetChildren(Proc, Root);
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* panel = dynamic_cast<TTestPanel*>(Components(i));
    if (panel && panel->Parent == this) Proc(panel);
  }
}

}  // namespace qk::test
