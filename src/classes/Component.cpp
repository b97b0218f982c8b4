// TComponent: ownership, names, notification and the destruction sequence.
#include "quorvelkit/classes/Component.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

namespace {

// Folds only A to Z, so bytes outside ASCII pass through unchanged. Name and handler keys go
// through this on storing as well as on lookup, which is what makes both maps ignore case.
std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

// Searches from the back, where recently inserted components are.
bool EraseOne(std::vector<TComponent*>& v, TComponent* c) {
  for (std::size_t i = v.size(); i > 0; --i) {
    if (v[i - 1] == c) {
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i - 1));
      return true;
    }
  }
  return false;
}

}  // namespace

// Rarely used state kept out of line, so that a plain component stays small.
struct TComponent::Extras {
  // FreeNotification enters a link in the lists of both partners, so whichever is destroyed first
  // can reach the other.
  std::vector<TComponent*> freeNotifies;
  std::unordered_map<std::string, TComponent*> names;  // owned components by lower-case name
  std::unordered_map<std::string, std::any> handlers;  // by lower-case name
  std::vector<std::pair<std::string, std::string>> eventNames;
};

// ASCII only: "Button1" and "_x" pass, "1Button" and the empty string do not.
bool IsValidIdent(std::string_view text) {
  if (text.empty()) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(text[0])) return false;
  return std::all_of(text.begin() + 1, text.end(),
                     [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

// The owner's insert broadcast runs from here, before any derived constructor body, so receivers
// see a component that is still only a TComponent.
TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

// Covers objects deleted without BeforeDestruction. Derived parts are gone by now, so virtual
// calls on this object reach TComponent's own versions.
TComponent::~TComponent() { RunDestruction(); }

void TComponent::Publish(TPublisher<TComponent>& p) {
  // Not stored as a property, because the name travels in the object header of a form text.
  p.String("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
  p.Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
}

TComponent::Extras& TComponent::GetExtras() {
  if (!m_extras) m_extras = std::make_unique<Extras>();
  return *m_extras;
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return m_components[static_cast<std::size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!m_owner) return -1;
  const auto& list = m_owner->m_components;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty() || !m_extras) return nullptr;
  auto it = m_extras->names.find(LowerAscii(name));
  return it == m_extras->names.end() ? nullptr : it->second;
}

// Both checks throw before anything changes, so a refused name leaves the old one and the owner's
// map intact.
void TComponent::SetName(const std::string& NewName) {
  if (NewName == m_name) return;
  if (!NewName.empty() && !IsValidIdent(NewName)) {
    throw EComponentError("'" + NewName + "' is not a valid component name");
  }
  if (m_owner) {
    m_owner->ValidateRename(this, m_name, NewName);
    auto& names = m_owner->GetExtras().names;
    // The old key must go first: renaming "button1" to "Button1" gives the same key twice, and the
    // reverse order would erase the new entry.
    if (!m_name.empty()) names.erase(LowerAscii(m_name));
    if (!NewName.empty()) names[LowerAscii(NewName)] = this;
  }
  m_name = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) const {
  (void)CurName;
  // Any number of siblings may be unnamed, so an empty name cannot clash.
  if (NewName.empty()) return;
  TComponent* existing = FindComponent(NewName);
  if (existing && existing != AComponent) {
    throw EComponentError("A component named " + NewName + " already exists");
  }
}

void TComponent::SetDesigning(bool value) {
  if (value) {
    m_state.Include(csDesigning);
  } else {
    m_state.Exclude(csDesigning);
  }
  for (TComponent* c : m_components) c->SetDesigning(value);
}

// Bookkeeping without checks or messages; InsertComponent supplies both. The newcomer waits in
// m_unclassified until a broadcast sorts it.
void TComponent::Insert(TComponent* AComponent) {
  m_components.push_back(AComponent);
  m_unclassified.push_back(AComponent);
  AComponent->m_listening = false;
  AComponent->m_owner = this;
  // Owning something makes this component a relay for messages to its children, so its own owner
  // must now broadcast to it even if it was sorted out earlier.
  if (m_owner) m_owner->AddListener(this);
  if (!AComponent->m_name.empty()) GetExtras().names[LowerAscii(AComponent->m_name)] = AComponent;
}

void TComponent::Remove(TComponent* AComponent) {
  // DestroyComponents takes from the back, so this avoids a search for each component it removes.
  if (!m_components.empty() && m_components.back() == AComponent) {
    m_components.pop_back();
  } else {
    EraseOne(m_components, AComponent);
  }
  if (AComponent->m_listening) {
    EraseOne(m_listeners, AComponent);
  } else {
    // A component already sorted as not listening is in neither list; EraseOne then finds nothing
    // and changes nothing.
    EraseOne(m_unclassified, AComponent);
  }
  AComponent->m_listening = false;
  AComponent->m_owner = nullptr;
  if (!AComponent->m_name.empty() && m_extras) {
    auto it = m_extras->names.find(LowerAscii(AComponent->m_name));
    if (it != m_extras->names.end() && it->second == AComponent) m_extras->names.erase(it);
  }
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->m_owner == this) return;
  if (AComponent == this) throw EComponentError("A component cannot own itself");
  for (TComponent* o = this; o; o = o->m_owner) {
    // Walking up the owner chain refuses cycles: if A owns B and B owns C, then C cannot take A. A
    // cycle would make the loops over m_owner endless.
    if (o == AComponent) throw EComponentError("A component cannot own its own owner");
  }
  // Checked before the old owner lets go, so a name clash leaves the component where it was.
  ValidateRename(AComponent, std::string(), AComponent->m_name);
  if (AComponent->m_owner) AComponent->m_owner->RemoveComponent(AComponent);
  Insert(AComponent);
  if (m_state.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->m_owner != this) return;
  // Sent while the component is still owned and listed. A receiver may itself detach it, hence the
  // second owner test before Remove.
  Notification(AComponent, opRemove);
  if (AComponent->m_owner == this) Remove(AComponent);
}

void TComponent::DestroyComponents() {
  while (!m_components.empty()) {
    TComponent* last = m_components.back();
    // Detaching first clears the child's m_owner, so its own destruction does not call back into
    // RemoveComponent. Reading back() afresh each round allows for a child whose destruction
    // removes siblings.
    Remove(last);
    last->Free();
  }
}

void TComponent::Destroying() {
  if (m_state.Contains(csDestroying)) return;
  // The flag is set before descending, and a component that already has it is skipped together
  // with its subtree.
  m_state.Include(csDestroying);
  for (TComponent* c : m_components) c->Destroying();
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  auto& mine = GetExtras().freeNotifies;
  if (std::find(mine.begin(), mine.end(), AComponent) == mine.end()) mine.push_back(AComponent);
  auto& theirs = AComponent->GetExtras().freeNotifies;
  if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
  // A component with partners counts as a listener, but it may have been sorted before it had any,
  // so both owners are told again.
  if (m_owner) m_owner->AddListener(this);
  if (AComponent->m_owner) AComponent->m_owner->AddListener(AComponent);
}

void TComponent::AddListener(TComponent* AComponent) {
  if (AComponent->m_owner != this || AComponent->m_listening) return;
  EraseOne(m_unclassified, AComponent);
  m_listeners.push_back(AComponent);
  AComponent->m_listening = true;
}

// A component is sorted by its class once its constructor has returned; the
// one being inserted right now is left for the next broadcast. A component
// whose constructor inserts siblings into its own owner is sorted while it is
// still being built, by the class constructed so far; such a class should
// override Notification at that level or call FreeNotification.
void TComponent::ClassifyListeners(TComponent* except) {
  // Compacts in place: entries to keep move to the front and the rest is cut off by the resize.
  std::size_t keep = 0;
  for (TComponent* c : m_unclassified) {
    if (c == except) {
      m_unclassified[keep++] = c;  // still in its constructor: its class is not known yet
      continue;
    }
    bool listens = c->ClassType()->OverridesNotification() || !c->m_components.empty() ||
                   (c->m_extras && !c->m_extras->freeNotifies.empty());
    // Those that do not listen drop out of both lists, which spares later broadcasts a call to
    // them; AddListener can still bring them back.
    if (listens) {
      m_listeners.push_back(c);
      c->m_listening = true;
    }
  }
  m_unclassified.resize(keep);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  if (m_extras) EraseOne(m_extras->freeNotifies, AComponent);
  if (AComponent->m_extras) EraseOne(AComponent->m_extras->freeNotifies, this);
}

void TComponent::Loaded() { m_state.Exclude(csLoading); }

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent && m_extras) {
    // Drops this side of the link only; RunDestruction and RemoveFreeNotification clear the other
    // side themselves.
    EraseOne(m_extras->freeNotifies, AComponent);
  }
  ClassifyListeners(Operation == opInsert ? AComponent : nullptr);
  // The list may shrink while the message travels; re-check the index.
  for (std::size_t i = m_listeners.size(); i > 0; --i) {
    if (i > m_listeners.size()) {
      // One above the size, because the loop's decrement follows. With five listeners cut to two
      // during the first call, i goes from 4 to 3 and then to 2, the last valid position.
      i = m_listeners.size() + 1;
      continue;
    }
    m_listeners[i - 1]->Notification(AComponent, Operation);
  }
}

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Only the root answers, with the owned components that have no parent to list them.
  if (Root != this) return;
  for (TComponent* c : m_components) {
    if (!c->HasParent()) Proc(c);
  }
}

void TComponent::RegisterHandlerAny(const std::string& name, std::any handler) {
  GetExtras().handlers[LowerAscii(name)] = std::move(handler);
}

// The pointer leads into the map, and registering the same name again replaces the value behind
// it.
const std::any* TComponent::FindHandler(std::string_view name) const {
  if (!m_extras) return nullptr;
  auto it = m_extras->handlers.find(LowerAscii(name));
  return it == m_extras->handlers.end() ? nullptr : &it->second;
}

std::string TComponent::EventHandlerName(std::string_view eventName) const {
  if (!m_extras) return {};
  for (const auto& [event, handler] : m_extras->eventNames) {
    if (detail::SameText(event, eventName)) return handler;
  }
  return {};
}

void TComponent::SetEventHandlerName(std::string_view eventName, const std::string& handlerName) {
  auto& names = GetExtras().eventNames;
  for (auto it = names.begin(); it != names.end(); ++it) {
    if (detail::SameText(it->first, eventName)) {
      // An empty name removes the entry, so a listed event has a handler name.
      if (handlerName.empty()) {
        names.erase(it);
      } else {
        it->second = handlerName;
      }
      return;
    }
  }
  if (!handlerName.empty()) names.emplace_back(std::string(eventName), handlerName);
}

std::string TComponent::GetNamePath() const { return m_name; }

// Runs the sequence while the derived parts still exist, so their overrides take part; the
// destructor's later call then returns at once.
void TComponent::BeforeDestruction() { RunDestruction(); }

bool TComponent::OwnsIndirectly(const TComponent* AComponent) const {
  for (const TComponent* o = AComponent ? AComponent->m_owner : nullptr; o; o = o->m_owner) {
    if (o == this) return true;
  }
  return false;
}

void TComponent::RunDestruction() {
  if (m_destroyed) return;
  // Set before any message goes out, because receivers may cause this component to be destroyed
  // again.
  m_destroyed = true;
  Destroying();
  // Partners outside our own tree hear of the removal now. Partners we own
  // keep their link: they go in DestroyComponents and tell us as they go,
  // so that no reference of ours to them outlives them.
  auto notifyPartners = [this](bool skipOwned) {
    if (!m_extras) return;
    auto& partners = m_extras->freeNotifies;
    for (std::size_t i = partners.size(); i > 0; --i) {
      if (i > partners.size()) {
        i = partners.size() + 1;
        continue;
      }
      TComponent* partner = partners[i - 1];
      if (skipOwned && OwnsIndirectly(partner)) continue;
      // Both ends of the link are cut before the call, so the partner cannot be told twice and may
      // be changed freely by its own handler.
      partners.erase(partners.begin() + static_cast<std::ptrdiff_t>(i - 1));
      if (partner->m_extras) EraseOne(partner->m_extras->freeNotifies, this);
      partner->Notification(this, opRemove);
    }
  };
  notifyPartners(true);
  DestroyComponents();
  // Owned partners removed themselves as they were freed, so this pass catches links that are left
  // or were made meanwhile.
  notifyPartners(false);
  // Last, so the owner's broadcast goes out when the children are gone. Under DestroyComponents
  // m_owner is already null and this is skipped.
  if (m_owner) m_owner->RemoveComponent(this);
}

}  // namespace qk
