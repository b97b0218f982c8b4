// Ownership, names, notification order and the destruction sequence.
#include "quorvelkit/classes/Component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk {
namespace {

// Points at the running fixture's log and is null between tests, which is why the writers check it
// first.
std::vector<std::string>* g_log = nullptr;

// Logs its destruction and every notification it receives.
class TLogged : public TComponent {
  QK_CLASS(TLogged, TComponent)
  using TComponent::TComponent;
  ~TLogged() override {
    if (g_log) g_log->push_back("free " + Name());
    // The other side must forget this object before it is gone, or it would later notify a dead
    // pointer. If Ref went first, Notification has already cleared it and nothing is called.
    if (Ref) Ref->RemoveFreeNotification(this);
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    // News about the object itself is left out of the log, so the expected lists hold just what
    // others hear.
    if (g_log && AComponent != this) {
      g_log->push_back(Name() + (Operation == opInsert ? " +" : " -") + AComponent->Name());
    }
    if (Operation == opRemove && AComponent == Ref) Ref = nullptr;
    inherited::Notification(AComponent, Operation);
  }
  void SetRef(TComponent* c) {
    Ref = c;
    if (c) c->FreeNotification(this);
  }
  TComponent* Ref = nullptr;
};

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
};

TLogged* Make(TComponent* owner, const std::string& name) {
  auto* c = new TLogged(owner);
  // The owner already holds the component at this point, so if SetName throws, it stays there
  // without a name.
  c->SetName(name);
  return c;
}

TEST_F(ComponentTest, OwnerKeepsCreationOrderAndFreesInReverse) {
  auto* root = Make(nullptr, "Root");
  auto* a = Make(root, "A");
  auto* b = Make(root, "B");
  Make(root, "C");
  ASSERT_EQ(root->ComponentCount(), 3);
  EXPECT_EQ(root->Components(0), a);
  EXPECT_EQ(root->Components(1), b);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(root->FindComponent("b"), b);
  EXPECT_THROW(root->Components(3), EListError);
  log.clear();
  root->Free();
  EXPECT_EQ(log, (std::vector<std::string>{"free C", "free B", "free A", "free Root"}));
}

TEST_F(ComponentTest, PlainDeleteAlsoFreesOwnedComponents) {
  auto* root = Make(nullptr, "Root");
  Make(Make(root, "A"), "A1");
  log.clear();
  delete root;
  // Plain delete runs the body of ~TLogged first, so "free Root" comes before the owned
  // components, which go while the base part is destroyed. With Free, in the test above, they go
  // first and Root last.
  EXPECT_EQ(log, (std::vector<std::string>{"free Root", "free A1", "free A"}));
}

TEST_F(ComponentTest, InsertAndRemoveAreBroadcastToSiblings) {
  TOwnedPtr<TLogged> root(Make(nullptr, "Root"));
  auto* a = Make(root.get(), "A");
  log.clear();
  // B is named before it is inserted, so the entries can show its name.
  auto* b = Make(nullptr, "B");
  root->InsertComponent(b);
  EXPECT_EQ(log, (std::vector<std::string>{"Root +B", "A +B"}));
  log.clear();
  b->Free();
  // The removal is announced while B is still whole, ahead of its destructor's own entry.
  EXPECT_EQ(log, (std::vector<std::string>{"Root -B", "A -B", "free B"}));
  EXPECT_EQ(root->ComponentCount(), 1);
  EXPECT_EQ(a->Owner(), root.get());
}

TEST_F(ComponentTest, FreeNotificationTellsHoldersInOtherOwners) {
  TOwnedPtr<TLogged> form1(Make(nullptr, "Form1"));
  TOwnedPtr<TLogged> form2(Make(nullptr, "Form2"));
  auto* holder = Make(form1.get(), "Holder");
  auto* target = Make(form2.get(), "Target");
  // Holder and target have different owners, so holder cannot rely on the broadcast to siblings
  // and needs the link made here.
  holder->SetRef(target);
  form2.reset();
  EXPECT_EQ(holder->Ref, nullptr);
  // The link is gone in both directions: freeing the holder later is safe.
  holder->SetRef(nullptr);
}

TEST_F(ComponentTest, SiblingReferenceClearedWhenOwnerIsDestroyed) {
  auto* root = Make(nullptr, "Root");
  auto* early = Make(root, "Early");
  auto* late = Make(root, "Late");
  early->SetRef(late);  // late goes first (reverse order) and must tell early
  log.clear();
  root->Free();
  // Early must hear of it before the first destructor logs, while late can still give its name.
  EXPECT_EQ(log[0], "Early -Late");
}

TEST_F(ComponentTest, AnOwnerReferencingItsOwnComponentHearsOfItBeforeItGoes) {
  for (bool viaFree : {true, false}) {
    auto* root = Make(nullptr, "Root");
    auto* child = Make(Make(root, "Mid"), "Child");
    root->SetRef(child);
    child->SetRef(root);
    log.clear();
    if (viaFree) {
      root->Free();
    } else {
      delete root;
    }
    // Free lets root hear of child while it is still a TLogged. Under delete the body of ~TLogged
    // has already run and unlinked root, so its override can no longer be called and the count is
    // 0. In both cases the mutual references must not lead to a freed object.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Root -Child"), viaFree ? 1 : 0);
  }
}

TEST_F(ComponentTest, NamesAreValidatedAndUniqueAmongSiblings) {
  TOwnedPtr<TLogged> root(Make(nullptr, "Root"));
  auto* a = Make(root.get(), "Button1");
  for (const char* bad : {"1abc", "a b", "a-b", "ä"}) {
    EXPECT_THROW(a->SetName(bad), EComponentError) << bad;
  }
  try {
    // Clashes with Button1 because names compare without case; the message quotes the rejected
    // spelling.
    Make(root.get(), "button1");
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named button1 already exists");
  }
  ASSERT_EQ(root->ComponentCount(), 2);
  EXPECT_EQ(root->Components(1)->Name(), "");  // the rejected name was not taken
  a->SetName("BUTTON1");                 // a change of case of its own name is fine
  a->SetName("_x9");
  EXPECT_EQ(root->FindComponent("BUTTON1"), nullptr);
  EXPECT_EQ(root->FindComponent("_X9"), a);
  auto* unnamed1 = new TLogged(root.get());
  auto* unnamed2 = new TLogged(root.get());
  EXPECT_NE(unnamed1, unnamed2);  // empty names never clash
}

TEST_F(ComponentTest, MovingToAnotherOwnerLeavesTheFirst) {
  TOwnedPtr<TLogged> r1(Make(nullptr, "R1"));
  TOwnedPtr<TLogged> r2(Make(nullptr, "R2"));
  auto* c = Make(r1.get(), "C");
  r2->InsertComponent(c);
  EXPECT_EQ(r1->ComponentCount(), 0);
  EXPECT_EQ(c->Owner(), r2.get());
  EXPECT_EQ(r1->FindComponent("C"), nullptr);
  // r2 owns c, so this would close a cycle of ownership.
  EXPECT_THROW(c->InsertComponent(r2.get()), EComponentError);
}

TEST_F(ComponentTest, StateAndClassInfo) {
  TOwnedPtr<TLogged> root(Make(nullptr, "Root"));
  auto* c = Make(root.get(), "C");
  root->SetDesigning(true);
  EXPECT_TRUE(c->ComponentState().Contains(csDesigning));
  // Design state has to reach components already owned (c) as well as those added later (d).
  auto* d = Make(root.get(), "D");
  EXPECT_TRUE(d->ComponentState().Contains(csDesigning));
  EXPECT_EQ(c->ClassName(), "TLogged");
  EXPECT_TRUE(c->InheritsFrom<TComponent>());
  EXPECT_TRUE(c->InheritsFrom<TPersistent>());
  EXPECT_FALSE(TComponent::ClassInfo()->InheritsFrom(TLogged::ClassInfo()));
  EXPECT_EQ(TLogged::ClassInfo()->ClassParent(), TComponent::ClassInfo());
}

TEST(PersistentTest, AssignWithoutCommonGroundRaises) {
  TComponent a(nullptr), b(nullptr);
  try {
    // Neither object knows how to copy the other, so Assign has to raise; FAIL ends the test if it
    // returns.
    a.Assign(&b);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TComponent to a TComponent");
  }
  try {
    a.Assign(nullptr);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a nil to a TComponent");
  }
}

}  // namespace
}  // namespace qk
