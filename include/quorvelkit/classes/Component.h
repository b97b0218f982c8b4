// TComponent: the owner tree of the component model. Owners keep their
// components in creation order and destroy them in reverse; components that
// hold references to each other hear of a removal through Notification.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "quorvelkit/classes/Events.h"
#include "quorvelkit/classes/Persistent.h"
#include "quorvelkit/classes/Set.h"

namespace qk {

enum TComponentStateFlag {
  csLoading,     // being loaded from a form file, until its Loaded has run
  csReading,     // the reader is assigning its properties
  csWriting,     // the writer is writing it
  csDestroying,  // its destruction has begun
  csDesigning,   // it lives in the designer
  csAncestor,    // it was loaded from an ancestor form
  csUpdating,    // between Updating and Updated
  csFixups,      // it waits for references to be resolved
};
using TComponentState = TSet<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

class TComponent;
using TGetChildProc = std::function<void(TComponent* Child)>;

// A named, owned component. Owner and Name are its identity in a form;
// Tag is free for the application. Published: Name, Tag.
//
// Lifetime: the constructor inserts the component into its owner's list;
// destruction (Free, delete, or the owner's destruction) first marks it
// csDestroying, tells every component linked by FreeNotification
// (Notification(this, opRemove)), destroys its own components last-created
// first, and leaves its owner, which tells the owner's other components.
// Free() does all this before the destructors run, so every override is
// still reached; a plain delete does it in ~TComponent, where only
// TComponent's own members are left. Classes whose destructor must see their
// owned components gone call DestroyComponents() first.
class TComponent : public TPersistent {
  QK_CLASS(TComponent, TPersistent)

  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  static void Publish(TPublisher<TComponent>& p);

  TComponent* Owner() const { return m_owner; }
  int ComponentCount() const { return static_cast<int>(m_components.size()); }
  // Raises EListError for an index outside 0..ComponentCount()-1.
  TComponent* Components(int index) const;
  // Position in the owner's list, or -1 without an owner.
  int ComponentIndex() const;
  // The owned component of that name (ignoring ASCII case), or nullptr.
  TComponent* FindComponent(std::string_view name) const;

  const std::string& Name() const { return m_name; }
  // Empty, or an identifier (letter or '_', then letters, digits, '_') unique
  // among the owner's components; raises EComponentError otherwise.
  virtual void SetName(const std::string& NewName);
  int Tag() const { return m_tag; }
  void SetTag(int value) { m_tag = value; }

  TComponentState ComponentState() const { return m_state; }
  // Marks this component and everything it owns as living in the designer.
  void SetDesigning(bool value);
  void Updating() { m_state.Include(csUpdating); }
  void Updated() { m_state.Exclude(csUpdating); }

  // Takes over component (leaving its old owner first) and tells everything
  // this component owns with Notification(component, opInsert).
  void InsertComponent(TComponent* AComponent);
  // Tells the owned components Notification(component, opRemove), then
  // drops it from the list; it is not freed.
  void RemoveComponent(TComponent* AComponent);
  // Frees every owned component, last created first.
  void DestroyComponents();
  // Marks this component and its owned ones csDestroying.
  void Destroying();

  // Links this component and AComponent: whichever goes first tells the
  // other with Notification(goner, opRemove). Used by reference properties
  // that point outside their owner.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Called once after the form reader has assigned the component's stored
  // properties and every other component of the form is in, in creation
  // order. Overrides call the inherited Loaded first; it clears csLoading.
  virtual void Loaded();
  // Called when AComponent is inserted into or removed from this component's
  // owner tree, or when a FreeNotification partner goes. Overrides clear
  // their references to a removed component, then call the inherited
  // Notification, which passes the message on to the owned components.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Raises EComponentError when NewName would clash in this owner.
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                              const std::string& NewName) const;

  // The containment the form files nest by: a control's parent. The reader
  // calls SetParentComponent with the enclosing object before it reads a
  // nested object's properties; the writer asks GetChildren what to nest.
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* Value) { (void)Value; }
  // Calls proc for each component the writer nests inside this one. The
  // default, on the root being written, lists the owned components that
  // have no parent, in creation order.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);

  // Event handlers by name, on the root of a form: the reader binds
  // "OnClick = Button1Click" to the handler registered as "Button1Click",
  // whose type must be the event's std::function type.
  template <class Event = TNotifyEvent, class Fn>
  void RegisterHandler(const std::string& name, Fn handler) {
    RegisterHandlerAny(name, std::any(Event(std::move(handler))));
  }
  void RegisterHandlerAny(const std::string& name, std::any handler);
  const std::any* FindHandler(std::string_view name) const;
  // The handler name an event property was bound to ("" when none), which
  // the writer writes back.
  std::string EventHandlerName(std::string_view eventName) const;
  void SetEventHandlerName(std::string_view eventName, const std::string& handlerName);

  std::string GetNamePath() const override;
  // Runs the destruction sequence described above while overrides still work.
  void BeforeDestruction() override;

 protected:
  TPersistent* GetOwner() const override { return m_owner; }

 private:
  friend class TReader;
  friend class TWriter;
  struct Extras;

  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  Extras& GetExtras();
  void RunDestruction();
  bool OwnsIndirectly(const TComponent* AComponent) const;
  void AddListener(TComponent* AComponent);
  void ClassifyListeners(TComponent* except);
  void IncludeState(TComponentStateFlag f) { m_state.Include(f); }
  void ExcludeState(TComponentStateFlag f) { m_state.Exclude(f); }

  TComponent* m_owner = nullptr;
  std::vector<TComponent*> m_components;
  // The owned components that Notification must reach: those whose class
  // overrides it, that own components or that have FreeNotification links.
  // Components are sorted into it lazily, once their construction is over.
  std::vector<TComponent*> m_listeners;
  std::vector<TComponent*> m_unclassified;
  bool m_listening = false;  // in the owner's m_listeners
  std::string m_name;
  int m_tag = 0;
  TComponentState m_state;
  bool m_destroyed = false;
  std::unique_ptr<Extras> m_extras;
};

// True when text is a valid identifier: a letter or '_' first, then letters,
// digits and '_' (ASCII only, as the class library's IsValidIdent).
bool IsValidIdent(std::string_view text);

}  // namespace qk
