// Byte streams: the abstract TStream with a memory and a file implementation.
// Positions and sizes are 64-bit; short transfers are errors only through
// ReadBuffer/WriteBuffer, which raise EReadError/EWriteError.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qk {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };
inline constexpr TSeekOrigin soFromBeginning = TSeekOrigin::soBeginning;
inline constexpr TSeekOrigin soFromCurrent = TSeekOrigin::soCurrent;
inline constexpr TSeekOrigin soFromEnd = TSeekOrigin::soEnd;

// A positioned sequence of bytes. Read and Write transfer at most count bytes
// and return how many they moved; Seek returns the new position and raises
// EStreamError for a negative one.
class TStream {
 public:
  virtual ~TStream() = default;
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  virtual void SetSize(std::int64_t newSize) = 0;
  virtual std::int64_t Size();

  std::int64_t Position() { return Seek(0, soFromCurrent); }
  void SetPosition(std::int64_t pos) { Seek(pos, soFromBeginning); }

  // Transfer exactly count bytes or raise (EReadError / EWriteError).
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);

  // Copies count bytes from source's current position; count 0 copies the
  // whole source from its beginning. Returns the bytes copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

// A stream held in memory; it grows as it is written. Memory() stays valid
// until the next call that changes the size.
class TMemoryStream : public TStream {
 public:
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t newSize) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(m_data.size()); }

  void Clear();
  std::uint8_t* Memory() { return m_data.data(); }
  const std::uint8_t* Memory() const { return m_data.data(); }

  // Replace the contents with the whole of stream or file; position 0 after.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::string& fileName);
  // Write the whole contents; the memory stream's position is unchanged.
  void SaveToStream(TStream& stream);
  void SaveToFile(const std::string& fileName);

 private:
  std::vector<std::uint8_t> m_data;
  std::int64_t m_position = 0;
};

// File modes: fmCreate truncates or creates; the others open an existing
// file. Share flags are accepted for compatibility and have no effect.
inline constexpr unsigned fmCreate = 0xFFFF;
inline constexpr unsigned fmOpenRead = 0x0000;
inline constexpr unsigned fmOpenWrite = 0x0001;
inline constexpr unsigned fmOpenReadWrite = 0x0002;
inline constexpr unsigned fmShareCompat = 0x0000;
inline constexpr unsigned fmShareExclusive = 0x0010;
inline constexpr unsigned fmShareDenyWrite = 0x0020;
inline constexpr unsigned fmShareDenyRead = 0x0030;
inline constexpr unsigned fmShareDenyNone = 0x0040;

// A stream on an operating-system file, closed by the destructor.
// Opening raises EFOpenError (EFCreateError for fmCreate) naming the file.
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& fileName, unsigned mode);
  ~TFileStream() override;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t newSize) override;

  int Handle() const { return m_fd; }
  const std::string& FileName() const { return m_fileName; }

 private:
  std::string m_fileName;
  int m_fd = -1;
};

}  // namespace qk
