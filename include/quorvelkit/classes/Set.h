// TSet: a small set of enumeration values, the class library's "set of".
// Elements are the enumerators 0..31 of an enum; the set is a bit mask.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace qk {

// A value type holding up to 32 members of enumeration E (values 0..31).
// Bits() and FromBits() give the mask that form files and property tables use.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) m_bits |= Bit(e);
  }

  static constexpr TSet FromBits(std::uint32_t bits) {
    TSet s;
    s.m_bits = bits;
    return s;
  }
  constexpr std::uint32_t Bits() const { return m_bits; }

  constexpr bool Contains(E e) const { return (m_bits & Bit(e)) != 0; }
  constexpr bool Empty() const { return m_bits == 0; }
  constexpr TSet& Include(E e) {
    m_bits |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    m_bits &= ~Bit(e);
    return *this;
  }

  constexpr TSet operator+(TSet o) const { return FromBits(m_bits | o.m_bits); }
  constexpr TSet operator-(TSet o) const { return FromBits(m_bits & ~o.m_bits); }
  constexpr TSet operator*(TSet o) const { return FromBits(m_bits & o.m_bits); }
  constexpr TSet& operator+=(TSet o) {
    m_bits |= o.m_bits;
    return *this;
  }
  constexpr TSet& operator-=(TSet o) {
    m_bits &= ~o.m_bits;
    return *this;
  }
  constexpr TSet& operator<<(E e) { return Include(e); }
  constexpr TSet& operator>>(E e) { return Exclude(e); }
  friend constexpr bool operator==(TSet a, TSet b) { return a.m_bits == b.m_bits; }

 private:
  static constexpr std::uint32_t Bit(E e) {
    return std::uint32_t{1} << (static_cast<unsigned>(e) & 31u);
  }
  std::uint32_t m_bits = 0;
};

}  // namespace qk
