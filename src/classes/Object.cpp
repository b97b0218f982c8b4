// TObject and TClassInfo.
#include "quorvelkit/classes/Object.h"

#include "quorvelkit/classes/Component.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

TClassInfo::TClassInfo(const char* name, const TClassInfo* parent, TFactory factory,
                       TPublish publish)
    : m_name(name), m_parent(parent), m_factory(factory), m_publish(publish) {}

TClassInfo::~TClassInfo() = default;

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

const TPropList& TClassInfo::Properties() const {
  std::call_once(m_once, [this] {
    auto list = std::make_unique<TPropList>();
    if (m_parent) *list = m_parent->Properties();
    if (m_publish) m_publish(*list);
    m_props = std::move(list);
  });
  return *m_props;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  for (const TPropInfo& p : Properties()) {
    if (detail::SameText(p.Name, name)) return &p;
  }
  return nullptr;
}

TObject::~TObject() = default;

const TClassInfo* TObject::ClassInfo() {
  static const TClassInfo info("TObject", nullptr, nullptr, nullptr);
  return &info;
}

void TObject::Free() {
  BeforeDestruction();
  delete this;
}

}  // namespace qk
