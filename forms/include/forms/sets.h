// Small sets of enumeration values (shift state, font styles, anchors,
// border icons, grid options): a bit mask with the set operations the
// form library's programs write, such as Shift == TShiftState{ssCtrl}.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace forms {

// E must be an enumeration whose values are 0..31.
template <class E>
class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> values) {
    for (E v : values) m_bits |= bit(v);
  }

  constexpr bool Contains(E v) const { return (m_bits & bit(v)) != 0; }
  constexpr bool Empty() const { return m_bits == 0; }
  constexpr TSet& Include(E v) { m_bits |= bit(v); return *this; }

  constexpr TSet operator+(TSet o) const { return from_bits(m_bits | o.m_bits); }
  constexpr TSet operator-(TSet o) const { return from_bits(m_bits & ~o.m_bits); }
  constexpr TSet operator*(TSet o) const { return from_bits(m_bits & o.m_bits); }
  constexpr TSet& operator+=(TSet o) { m_bits |= o.m_bits; return *this; }
  constexpr TSet& operator-=(TSet o) { m_bits &= ~o.m_bits; return *this; }
  constexpr bool operator==(const TSet&) const = default;

  constexpr std::uint32_t bits() const { return m_bits; }
  static constexpr TSet from_bits(std::uint32_t bits) {
    TSet s;
    s.m_bits = bits;
    return s;
  }

private:
  static constexpr std::uint32_t bit(E v) { return std::uint32_t{1} << static_cast<unsigned>(v); }
  std::uint32_t m_bits = 0;
};

}  // namespace forms
