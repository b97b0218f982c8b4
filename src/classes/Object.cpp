// TObject and TClassInfo.
#include "quorvelkit/classes/Object.h"

#include <unordered_map>

#include "quorvelkit/classes/Component.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

// Describes classes at run time and gives objects their root behaviour. Descriptors form a chain
// through their parent pointers, which the ancestry tests walk from derived to base. The published
// property list and its lower-cased name index are built together on first use, ancestors first,
// and reused afterwards. Objects hand out weak tokens that let holders detect their destruction.
TClassInfo::TClassInfo(const char* name, const TClassInfo* parent, TFactory factory,
                       TPublish publish, bool declaresNotification)
    : m_name(name),
      m_parent(parent),
      m_factory(factory),
      m_publish(publish),
      m_declaresNotification(declaresNotification) {}

bool TClassInfo::OverridesNotification() const {
  const TClassInfo* base = TComponent::ClassInfo();
  // Stops before TComponent, so a declaration on TComponent itself does not count as an override.
  for (const TClassInfo* c = this; c && c != base; c = c->m_parent) {
    if (c->m_declaresNotification) return true;
  }
  return false;
}

struct TClassInfo::Index {
  std::unordered_map<std::string, std::size_t> byName;
};

TClassInfo::~TClassInfo() = default;

namespace {
// Property names are short: lower-casing into a small buffer avoids the heap.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}
}  // namespace

bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
  for (const TClassInfo* c = this; c; c = c->m_parent) {
    if (c == other) return true;
  }
  return false;
}

TComponent* TClassInfo::Create(TComponent* owner) const {
  if (!m_factory) throw EComponentError("Cannot create an instance of " + m_name);
  return m_factory(owner);
}

// The parent's list is copied before this class publishes, so inherited properties come first. The
// members are set last: if publishing throws, call_once stays open and the next call builds again.
const TPropList& TClassInfo::Properties() const {
  std::call_once(m_once, [this] {
    auto list = std::make_unique<TPropList>();
    if (m_parent) *list = m_parent->Properties();
    if (m_publish) m_publish(*list);
    auto index = std::make_unique<Index>();
    // emplace keeps the first index when two names differ only in case.
    for (std::size_t i = 0; i < list->size(); ++i) index->byName.emplace(Lower((*list)[i].Name), i);
    m_props = std::move(list);
    m_index = std::move(index);
  });
  return *m_props;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  // Has to run before the lookup, because it also builds m_index.
  const TPropList& props = Properties();
  auto it = m_index->byName.find(Lower(name));
  return it == m_index->byName.end() ? nullptr : &props[it->second];
}

TObject::~TObject() { ExpireAliveToken(); }

std::weak_ptr<void> TObject::AliveToken() const {
  // Once expired, the object must not make a fresh token that would report it as alive.
  if (m_aliveExpired) return {};
  if (!m_alive) m_alive = std::make_shared<char>();
  return m_alive;
}

const TClassInfo* TObject::ClassInfo() {
  static const TClassInfo info("TObject", nullptr, nullptr, nullptr);
  return &info;
}

void TObject::Free() {
  // Runs before any destructor, while the object is still whole.
  BeforeDestruction();
  delete this;
}

}  // namespace qk
