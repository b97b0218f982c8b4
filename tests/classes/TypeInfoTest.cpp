// The published-property tables and the class registry.
#include "quorvelkit/classes/TypeInfo.h"

#include <gtest/gtest.h>

#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/rtl/Exceptions.h"
#include "support/TestClasses.h"

namespace qk::test {
namespace {

std::vector<std::string> Names(const TClassInfo* cls) {
  std::vector<std::string> out;
  for (const TPropInfo& p : cls->Properties()) out.push_back(p.Name);
  return out;
}

// TTestPanel publishes Width again with a default of 100. Its name list must still equal the
// widget's, which shows that the entry was replaced in place and not appended, while the widget's
// own entry keeps 65.
TEST(TypeInfoTest, InheritedEntriesComeFirstAndRepublishingKeepsThePlace) {
  const std::vector<std::string> widget = Names(TTestWidget::ClassInfo());
  // An assertion, not an expectation, because the indexing below needs three entries.
  ASSERT_GE(widget.size(), 3u);
  EXPECT_EQ(widget[0], "Name");
  EXPECT_EQ(widget[1], "Tag");
  EXPECT_EQ(widget[2], "Width");
  EXPECT_EQ(Names(TTestPanel::ClassInfo()), widget);
  EXPECT_EQ(TTestWidget::ClassInfo()->FindProperty("width")->DefaultOrd, 65);
  EXPECT_EQ(TTestPanel::ClassInfo()->FindProperty("Width")->DefaultOrd, 100);
  // A class without Publish publishes what it inherits.
  EXPECT_EQ(Names(TTestForm::ClassInfo()), widget);
  EXPECT_EQ(TTestWidget::ClassInfo()->FindProperty("NoSuch"), nullptr);
}

TEST(TypeInfoTest, ConstructorValuesEqualTheDeclaredDefaults) {
  TTestWidget w(nullptr);
  TTestPanel panel(nullptr);
  for (TObject* obj : {static_cast<TObject*>(&w), static_cast<TObject*>(&panel)}) {
    // The table comes from the object's own class, so the panel's Width is checked against 100,
    // the value its constructor sets, and the widget's against 65.
    for (const TPropInfo& p : obj->ClassType()->Properties()) {
      // These properties hold objects, not a simple value to compare with a declared default.
      if (p.Kind() == TTypeKind::tkClass || p.Kind() == TTypeKind::tkStrings) continue;
      if (p.ReadOnly) continue;
      EXPECT_TRUE(p.IsDefaultValue(*obj)) << obj->ClassName() << "." << p.Name;
    }
  }
}

TEST(TypeInfoTest, AccessorsGoThroughGettersAndSetters) {
  TTestWidget w(nullptr);
  const TClassInfo* cls = w.ClassType();
  cls->FindProperty("Width")->SetOrd(w, 12);
  EXPECT_EQ(w.Width(), 12);
  // Ordinals count from zero, so 2 is tkThree.
  cls->FindProperty("Kind")->SetOrd(w, 2);
  EXPECT_EQ(w.Kind, tkThree);
  // Bit n stands for the enum value n: 0b110 sets fsItalic (1) and fsUnderline (2) and clears
  // fsBold (0), which the constructor had set.
  cls->FindProperty("Options")->SetOrd(w, 0b110);
  EXPECT_EQ(w.Options, (TTestFontStyles{fsItalic, fsUnderline}));
  // 0.25 has an exact binary form, so comparing for equality is sound.
  cls->FindProperty("Ratio")->SetFloat(w, 0.25L);
  EXPECT_EQ(w.Ratio, 0.25L);
  cls->FindProperty("Result")->SetOrd(w, 99);  // read-only: the write goes nowhere
  EXPECT_EQ(w.Result, 7);
  EXPECT_FALSE(cls->FindProperty("Scratch")->IsStored(w));
  // The accessor returns the address of the embedded member itself, not a copy.
  EXPECT_EQ(cls->FindProperty("Font")->GetObject(w), &w.Font);
  EXPECT_EQ(cls->FindProperty("Items")->GetStrings(w), &w.Items);
  EXPECT_EQ(cls->FindProperty("Options")->Type->CompType->Names[1], "fsItalic");
}

TEST(TypeInfoTest, EventsTakeOnlyHandlersOfTheirType) {
  TTestWidget w(nullptr);
  const TPropInfo* click = w.ClassType()->FindProperty("OnClick");
  int calls = 0;
  // std::any remembers the exact type it holds, so the lambda is wrapped in TNotifyEvent first;
  // stored bare, it would have its own closure type and not match.
  std::any good = TNotifyEvent([&](TObject*) { ++calls; });
  std::any wrong = std::function<void(TObject*, int&)>([](TObject*, int&) {});
  EXPECT_FALSE(click->SetMethod(w, &wrong));
  EXPECT_TRUE(click->SetMethod(w, &good));
  ASSERT_TRUE(click->IsAssigned(w));
  FireEvent(&w, w.OnClick, &w);
  EXPECT_EQ(calls, 1);
  // A null handler clears the event.
  click->SetMethod(w, nullptr);
  EXPECT_FALSE(click->IsAssigned(w));
  FireEvent(&w, w.OnClick, &w);  // an empty event is skipped
}

TEST(TypeInfoTest, AnEventMemberMayBelongToABaseClass) {
  // OnClick is declared by TTestWidget; the panel publishes it by its own name.
  TPropList list;
  // The publisher fills a local list, so the class's own property table is left alone.
  TPublisher<TTestPanel> p(list);
  // In C++ this expression has the type of a pointer to a TTestWidget member, since the panel only
  // inherits OnClick; the publisher for the panel must accept that.
  p.Event("OnClick", &TTestPanel::OnClick);
  // Both entries point at the same field, so a handler set through list[0] shows up in list[1],
  // and clearing it through list[1] empties list[0].
  p.Event("OnOther", &TTestWidget::OnClick, "TMouseEvent");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].Type->Name, "TMouseEvent");
  TTestPanel panel(nullptr);
  int calls = 0;
  // A wrong sender adds 100, so a total of 1 proves a single call with the right sender.
  std::any handler = TNotifyEvent([&](TObject* sender) { calls += sender == &panel ? 1 : 100; });
  std::any wrong = std::function<void(TObject*, int&)>([](TObject*, int&) {});
  EXPECT_FALSE(list[0].SetMethod(panel, &wrong));
  ASSERT_TRUE(list[0].SetMethod(panel, &handler));
  EXPECT_TRUE(list[1].IsAssigned(panel));
  FireEvent(&panel, panel.OnClick, &panel);
  EXPECT_EQ(calls, 1);
  list[1].SetMethod(panel, nullptr);
  EXPECT_FALSE(list[0].IsAssigned(panel));
}

TEST(TypeInfoTest, ATypeNameHasOneDefinition) {
  // Defining a type again with the same content returns the existing pointer. Different names, or
  // a different kind of type under that name, raise instead. Lookups of types and of enum names
  // ignore case.
  const TTypeInfo* t = EnumType("TTestOnce", {"toA", "toB"});
  EXPECT_EQ(EnumType("TTestOnce", {"toA", "toB"}), t);
  EXPECT_EQ(FindTypeInfo("ttestonce"), t);
  EXPECT_THROW(EnumType("TTestOnce", {"toA", "toC"}), EInvalidOperation);
  EXPECT_THROW(SubrangeType("TTestOnce", 0, 1), EInvalidOperation);
  EXPECT_EQ(t->IndexOfName("TOB"), 1);
}

TEST(RegistryTest, CreatesRegisteredClassesByName) {
  RegisterTestClasses();
  TTestForm root(nullptr);
  // The lookup ignores case, while ClassName keeps the declared spelling.
  TComponent* c = CreateComponent("ttestpanel", &root);
  EXPECT_EQ(c->ClassName(), "TTestPanel");
  EXPECT_EQ(c->Owner(), &root);
  // GetClass answers null for an unknown name; FindClass raises for the same name.
  EXPECT_EQ(GetClass("TTestHidden"), nullptr);
  try {
    FindClass("TTestHidden");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TTestHidden not found");
  }
  RegisterClass<TTestWidget>();  // again: harmless
  // The base class is not among the registered ones, so its name is unknown too.
  EXPECT_THROW(CreateComponent("TComponent", nullptr), EClassNotFound);
  EXPECT_FALSE(TPersistent::ClassInfo()->CanCreate());
  EXPECT_THROW(TPersistent::ClassInfo()->Create(nullptr), EComponentError);
}

namespace other {
// Shares its name with the registered widget but has its own class info, which is what the
// registry must tell apart.
class TTestWidget : public TComponent {
  QK_CLASS(TTestWidget, TComponent)
  using TComponent::TComponent;
};
}  // namespace other

TEST(RegistryTest, ADifferentClassCannotTakeARegisteredName) {
  // Registers first so that the name is already taken even when this test runs alone.
  RegisterTestClasses();
  EXPECT_THROW(RegisterClass(other::TTestWidget::ClassInfo()), EInvalidOperation);
}

}  // namespace
}  // namespace qk::test
