// Small classes with one published property of every kind, for the
// component-model and form-file tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "quorvelkit/classes/Component.h"
#include "quorvelkit/classes/Filer.h"
#include "quorvelkit/classes/Set.h"
#include "quorvelkit/classes/TypeInfo.h"
#include "quorvelkit/rtl/StringList.h"

namespace qk::test {

// Live objects of the test classes; a failed read must bring it back.
extern int g_liveObjects;
// What Loaded and the setters saw, in order.
extern std::vector<std::string> g_trace;

enum TTestFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TTestFontStyles = TSet<TTestFontStyle>;
enum TTestKind { tkOne, tkTwo, tkThree };
using TTestColor = std::int32_t;
inline constexpr TTestColor clBtnFace = static_cast<TTestColor>(0x8000000F);
inline constexpr TTestColor clWindowText = static_cast<TTestColor>(0x80000008);
inline constexpr TTestColor clRed = 0x0000FF;

// Registers the test classes and the "TColor" identifiers once.
void RegisterTestClasses();

class TTestFont : public TPersistent {
  QK_CLASS(TTestFont, TPersistent)
  static void Publish(TPublisher<TTestFont>& p);
  TTestFont() { ++g_liveObjects; }
  ~TTestFont() override { --g_liveObjects; }
  void Assign(const TPersistent* Source) override;

  std::string Name = "MS Sans Serif";
  int Size = 8;
  TTestFontStyles Style;
  TTestColor Color = clWindowText;
};

// Streams its bytes through DefineProperties as Data = { ... }.
class TTestPicture : public TPersistent {
  QK_CLASS(TTestPicture, TPersistent)
  void DefineProperties(TFiler& Filer) override;
  std::string Bytes;
};

class TTestWidget : public TComponent {
  QK_CLASS(TTestWidget, TComponent)
  static void Publish(TPublisher<TTestWidget>& p);
  explicit TTestWidget(TComponent* AOwner);
  ~TTestWidget() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DefineProperties(TFiler& Filer) override;

  int Width() const { return m_width; }
  void SetWidth(int value);
  TTestWidget* Peer() const { return m_peer; }
  void SetPeer(TTestWidget* value);

  int Percent = 50;
  bool Visible = true;
  unsigned char Accel = 'A';
  TTestKind Kind = tkTwo;
  TTestFontStyles Options{fsBold};
  long double Ratio = 1.5L;
  std::string Caption;
  TTestColor Color = clBtnFace;
  TTestFont Font;
  TTestPicture Picture;
  TStringList Items;
  int Result = 7;      // published read-only
  int Scratch = 0;     // published, never stored
  std::string Extra;   // a defined property
  TNotifyEvent OnClick;
  std::function<void(TObject*, int&)> OnValue;

 private:
  int m_width = 65;
  TTestWidget* m_peer = nullptr;
};

// A control-like widget: it nests inside the widget that is its parent.
class TTestPanel : public TTestWidget {
  QK_CLASS(TTestPanel, TTestWidget)
  static void Publish(TPublisher<TTestPanel>& p);
  explicit TTestPanel(TComponent* AOwner) : TTestWidget(AOwner) { SetWidth(100); }
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return Parent; }
  void SetParentComponent(TComponent* Value) override { Parent = Value; }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TComponent* Parent = nullptr;
};

// A form: writes its non-visual components, then the panels it parents.
class TTestForm : public TTestWidget {
  QK_CLASS(TTestForm, TTestWidget)
  using TTestWidget::TTestWidget;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
};

// Not registered: reading it is an unknown class.
class TTestHidden : public TComponent {
  QK_CLASS(TTestHidden, TComponent)
  using TComponent::TComponent;
};

}  // namespace qk::test
