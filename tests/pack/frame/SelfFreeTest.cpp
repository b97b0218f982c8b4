// For every published event of every registered class: a handler that
// frees its own component, fired by whatever a user would do (paint, mouse,
// keys, focus, property changes, time passing), must leave nothing behind
// that touches the freed component. Run under the address sanitizer this
// finds any use after free; the classes and events come from the registry,
// so new components are covered without editing this file.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <string>

#include "pack/frame/PackFixture.h"
#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/controls/Timer.h"
#include "quorvelkit/pack/Registration.h"
#include "quorvelkit/pack/services/Calc.h"

namespace qk::test {
namespace {

// A handler of the event type named typeName that records the call and
// frees victim, as an std::any holding the event's std::function type.
std::any SelfFreeingHandler(const std::string& typeName, std::function<void()> freeIt) {
  using Fn = std::function<void()>;
  static const std::map<std::string, std::function<std::any(Fn)>> kMakers = {
      {"TNotifyEvent", [](Fn f) { return std::any(TNotifyEvent([f](TObject*) { f(); })); }},
      {"TMouseEvent", [](Fn f) {
         return std::any(TMouseEvent([f](TObject*, TMouseButton, TShiftState, int, int) { f(); }));
       }},
      {"TMouseMoveEvent",
       [](Fn f) { return std::any(TMouseMoveEvent([f](TObject*, TShiftState, int, int) { f(); })); }},
      {"TKeyEvent",
       [](Fn f) { return std::any(TKeyEvent([f](TObject*, std::uint16_t&, TShiftState) { f(); })); }},
      {"TKeyPressEvent", [](Fn f) { return std::any(TKeyPressEvent([f](TObject*, char&) { f(); })); }},
      {"TDragDropEvent", [](Fn f) {
         return std::any(TDragDropEvent([f](TObject*, TObject*, int, int) { f(); }));
       }},
      {"TDragOverEvent", [](Fn f) {
         return std::any(
             TDragOverEvent([f](TObject*, TObject*, int, int, TDragState, bool&) { f(); }));
       }},
      {"TEndDragEvent", [](Fn f) {
         return std::any(TEndDragEvent([f](TObject*, TObject*, int, int) { f(); }));
       }},
      {"TCalcErrorEvent", [](Fn f) {
         return std::any(TCalcErrorEvent([f](TObject*, std::string, std::uint8_t) { f(); }));
       }},
  };
  auto it = kMakers.find(typeName);
  return it == kMakers.end() ? std::any() : it->second(std::move(freeIt));
}

// Changes every writable ordinal, float and string property a little.
void PokeProperties(TComponent& c, const std::weak_ptr<void>& alive) {
  for (const TPropInfo& p : c.ClassType()->Properties()) {
    if (alive.expired()) return;
    if (p.ReadOnly || p.Name == "Name" || p.Name == "Visible" || p.Name == "Align") continue;
    try {
      switch (p.Kind()) {
        case TTypeKind::tkInteger:
        case TTypeKind::tkEnumeration: {
          const std::int64_t v = p.GetOrd(c);
          p.SetOrd(c, v < p.Type->MaxValue ? v + 1 : p.Type->MinValue);
          break;
        }
        case TTypeKind::tkFloat: p.SetFloat(c, p.GetFloat(c) + 1); break;
        case TTypeKind::tkString: p.SetStr(c, p.Name == "CalcLine" ? "1+2" : "12:34"); break;
        default: break;
      }
    } catch (const std::exception&) {
      // A value a property refuses is not what this test is about.
    }
  }
}

class SelfFree : public PackFixture {
 protected:
  SelfFree() {
    RegisterPackClasses();
    form->Show();
    Application->ProcessMessages();
  }

  // Does what a user does to c until alive expires.
  void Stimulate(TComponent* c, const std::weak_ptr<void>& alive) {
    auto* control = dynamic_cast<TControl*>(c);
    const std::vector<std::function<void()>> steps = {
        [&] { RenderForm(); },
        [&] { Application->ProcessMessages(); },
        [&] {
          if (control) Headless().MouseMove(control->ClientToScreen({1, 1}));
        },
        [&] {
          if (control) Headless().MouseMove(control->ClientToScreen({2, 2}));
        },
        [&] {
          if (control) Headless().MouseDown();
        },
        [&] { Headless().MouseUp(); },
        [&] {
          if (control) Headless().MouseDown();
        },
        [&] { Headless().MouseUp(); },
        [&] {
          if (auto* w = dynamic_cast<TWinControl*>(c); w && w->CanFocus()) form->FocusControl(w);
        },
        [&] { Headless().PressKey('A'), Headless().Char('a'); },
        [&] { form->FocusControl(nullptr); },
        [&] { Headless().MouseMove({1000, 760}); },
        [&] { Run(3000, 50); },
        [&] { PokeProperties(*c, alive); },
        [&] { Run(1500, 50); },
    };
    for (const auto& step : steps) {
      if (alive.expired()) return;
      step();
      Application->ProcessMessages();
    }
  }
};

TEST_F(SelfFree, EveryEventOfEveryClassMayFreeItsComponent) {
  int fired = 0;
  std::vector<std::string> silent;
  for (const TClassInfo* cls : RegisteredClasses()) {
    if (!cls->CanCreate() || cls->InheritsFrom(TCustomForm::ClassInfo())) continue;
    for (const TPropInfo& p : cls->Properties()) {
      if (p.Kind() != TTypeKind::tkMethod) continue;
      TComponent* c = cls->Create(form);
      if (auto* control = dynamic_cast<TControl*>(c)) {
        control->SetParentComponent(form);
        control->SetBounds(20, 20, std::max(control->Width(), 40), std::max(control->Height(), 30));
      }
      const std::weak_ptr<void> alive = c->AliveToken();
      bool called = false;
      std::any handler = SelfFreeingHandler(p.Type->Name, [&called, c, alive] {
        if (alive.expired() || called) return;
        called = true;
        Free(c);
      });
      if (!handler.has_value()) {
        silent.push_back(cls->ClassName() + "." + p.Name + " (no handler of " + p.Type->Name + ")");
        Free(c);
        continue;
      }
      ASSERT_TRUE(p.SetMethod(*c, &handler)) << cls->ClassName() << "." << p.Name;
      Stimulate(c, alive);
      if (called) {
        ++fired;
        EXPECT_TRUE(alive.expired()) << cls->ClassName() << "." << p.Name;
      } else {
        silent.push_back(cls->ClassName() + "." + p.Name);
        Free(c);
      }
      Application->ProcessMessages();
      Headless().MouseMove({1000, 760});
      Application->ProcessMessages();
    }
  }
  std::string list;
  for (const std::string& s : silent) list += "  " + s + "\n";
  std::printf("%d events fired and freed their component; not fired by this test:\n%s", fired,
              list.c_str());
  EXPECT_GE(fired, 120);
}

}  // namespace
}  // namespace qk::test
