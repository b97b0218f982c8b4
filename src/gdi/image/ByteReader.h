// Bounds-checked little-endian reading over a byte buffer, shared by the
// image decoders. Every read checks the remaining length first and raises
// EReadError naming what was being read, so a truncated file never reads
// past its buffer.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi::image {

class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> data, const char* what) : m_data(data), m_what(what) {}

  std::size_t Size() const { return m_data.size(); }
  std::size_t Pos() const { return m_pos; }
  std::size_t Remaining() const { return m_data.size() - m_pos; }

  void Seek(std::size_t pos) {
    if (pos > m_data.size()) Truncated();
    m_pos = pos;
  }
  void Skip(std::size_t n) { Seek(Need(n) + n); }

  std::uint8_t U8() {
    const std::size_t p = Need(1);
    m_pos += 1;
    return m_data[p];
  }
  std::uint16_t U16() {
    const std::size_t p = Need(2);
    m_pos += 2;
    return static_cast<std::uint16_t>(m_data[p] | (m_data[p + 1] << 8));
  }
  std::uint32_t U32() {
    const std::size_t p = Need(4);
    m_pos += 4;
    return std::uint32_t{m_data[p]} | (std::uint32_t{m_data[p + 1]} << 8) |
           (std::uint32_t{m_data[p + 2]} << 16) | (std::uint32_t{m_data[p + 3]} << 24);
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

  // The next n bytes, without copying.
  std::span<const std::uint8_t> Take(std::size_t n) {
    const std::size_t p = Need(n);
    m_pos += n;
    return m_data.subspan(p, n);
  }

  [[noreturn]] void Truncated() const {
    throw EReadError(std::string("Truncated ") + m_what + ": the data ends early");
  }

 private:
  std::size_t Need(std::size_t n) const {
    if (n > m_data.size() - m_pos) Truncated();
    return m_pos;
  }
  std::span<const std::uint8_t> m_data;
  std::size_t m_pos = 0;
  const char* m_what;
};

}  // namespace qk::gdi::image
