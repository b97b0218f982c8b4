/*
 * Byte streams over memory and over POSIX file descriptors. The base class builds sizing,
 * exact-length transfers and copying on the Read, Write and Seek that each concrete stream
 * supplies. Read and Write report how many bytes they moved, and a short count becomes an
 * exception only in ReadBuffer and WriteBuffer. Every transfer starts at the stream's current
 * position and advances it, so callers rewind first when they want the whole content.
 */
#include "quorvelkit/rtl/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

// ---- TStream ----

std::int64_t TStream::Size() {
  // Measuring moves the position to the end, so it is saved first and restored afterwards.
  const std::int64_t pos = Seek(0, soFromCurrent);
  const std::int64_t end = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return end;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  if (count < 0) throw EReadError("Stream read error: negative count");
  if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count < 0) throw EWriteError("Stream write error: negative count");
  if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  // A count of zero means the whole source from its start, not an empty copy; otherwise copying
  // begins at the source's current position.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  constexpr std::int64_t kChunk = 64 * 1024;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(count, kChunk)));
  std::int64_t left = count;
  while (left > 0) {
    const std::int64_t n = std::min(left, kChunk);
    // Copying 150000 bytes takes chunks of 65536, 65536 and 18928. If the source runs short, this
    // raises after earlier chunks have already been written.
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return count;
}

// ---- TMemoryStream ----

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0 || m_position >= Size()) return 0;
  // With size 10 and position 8, a request for 5 bytes yields 2.
  const std::int64_t n = std::min(count, Size() - m_position);
  std::memcpy(buffer, m_data.data() + m_position, static_cast<std::size_t>(n));
  m_position += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  // Compared by subtraction because m_position + count could itself overflow.
  if (count > INT64_MAX - m_position) throw EWriteError("Stream write error: size overflow");
  const std::int64_t end = m_position + count;
  // Growth comes before the copy because it may move the storage; if it throws, the position is
  // unchanged.
  if (end > Size()) SetSize(end);
  std::memcpy(m_data.data() + m_position, buffer, static_cast<std::size_t>(count));
  m_position = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == soFromCurrent) base = m_position;
  if (origin == soFromEnd) base = Size();
  // The base is never negative, so only a positive offset can overflow, and that test must run
  // before the sum is formed.
  if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0)
    throw EStreamError("Stream seek error: position out of range");
  // Seeking past the end is allowed; a later write fills the gap with zeros.
  m_position = base + offset;
  return m_position;
}

void TMemoryStream::SetSize(std::int64_t newSize) {
  if (newSize < 0) throw EStreamError("Stream size error: negative size");
  // The class library's streams address 32-bit sizes; the same bound keeps a
  // stray seek-and-write from asking for an absurd amount of memory.
  if (newSize > INT32_MAX) throw EOutOfMemory("Memory stream size exceeds 2 GiB");
  try {
    m_data.resize(static_cast<std::size_t>(newSize));
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory("Out of memory while growing a memory stream");
  } catch (const std::length_error&) {
    throw EOutOfMemory("Out of memory while growing a memory stream");
  }
  // Shrinking pulls the position back to the new end; growing leaves it alone.
  if (m_position > newSize) m_position = newSize;
}

void TMemoryStream::Clear() {
  m_data.clear();
  m_data.shrink_to_fit();
  m_position = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  const std::int64_t n = stream.Size();
  // The old contents are replaced before the read, so a failed read does not bring them back.
  SetSize(n);
  m_position = 0;
  if (n > 0) stream.ReadBuffer(m_data.data(), n);
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& stream) {
  // Writes everything regardless of m_position, which stays put, at the target's current position.
  if (!m_data.empty()) stream.WriteBuffer(m_data.data(), Size());
}

void TMemoryStream::SaveToFile(const std::string& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

// ---- TFileStream ----

TFileStream::TFileStream(const std::string& fileName, unsigned mode) : m_fileName(fileName) {
  if (mode == fmCreate) {
    m_fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0)
      throw EFCreateError("Cannot create file \"" + fileName + "\": " + std::strerror(errno));
    return;
  }
  int flags = O_RDONLY;
  if ((mode & 3) == fmOpenWrite) flags = O_WRONLY;
  if ((mode & 3) == fmOpenReadWrite) flags = O_RDWR;
  m_fd = ::open(fileName.c_str(), flags | O_CLOEXEC);
  if (m_fd < 0) throw EFOpenError("Cannot open file \"" + fileName + "\": " + std::strerror(errno));
  struct stat st {};
  // Opening a directory read-only succeeds on POSIX, so it is caught here. The descriptor is
  // closed by hand because a throwing constructor never runs the destructor.
  if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(m_fd);
    m_fd = -1;
    throw EFOpenError("Cannot open file \"" + fileName + "\": it is a directory");
  }
}

TFileStream::~TFileStream() {
  if (m_fd >= 0) ::close(m_fd);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < count) {
    // A single read may return less than asked, so the loop continues until count, end of file or
    // an error; the last two both give a short count.
    const ssize_t n = ::read(m_fd, p + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  const auto* p = static_cast<const char*>(buffer);
  while (done < count) {
    const ssize_t n = ::write(m_fd, p + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  int whence = SEEK_SET;
  if (origin == soFromCurrent) whence = SEEK_CUR;
  if (origin == soFromEnd) whence = SEEK_END;
  const off_t r = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (r < 0) throw EStreamError("Stream seek error on \"" + m_fileName + "\"");
  return r;
}

void TFileStream::SetSize(std::int64_t newSize) {
  if (newSize < 0 || ::ftruncate(m_fd, static_cast<off_t>(newSize)) != 0)
    throw EStreamError("Cannot set the size of \"" + m_fileName + "\"");
  // Truncating does not move the file offset: at position 100, cutting to 40 would leave the next
  // write to create a gap.
  if (Position() > newSize) SetPosition(newSize);
}

}  // namespace qk
