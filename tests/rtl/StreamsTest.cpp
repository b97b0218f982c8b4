/*
 * Exercises memory and file streams through their shared read, write, seek and resize calls, then
 * copying between streams. Transfers start at the stream's current position and advance it, so the
 * expected values depend on the order of the calls. Read and Write report a short count, whereas
 * ReadBuffer and WriteBuffer turn it into an exception.
 */
#include "quorvelkit/rtl/Streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk {
namespace {

TEST(MemoryStream, ReadWriteSeekAndGrow) {
  TMemoryStream m;
  m.WriteBuffer("hello", 5);
  EXPECT_EQ(m.Size(), 5);
  EXPECT_EQ(m.Position(), 5);
  EXPECT_EQ(m.Seek(-2, soFromEnd), 3);
  char buf[8] = {};
  EXPECT_EQ(m.Read(buf, 8), 2);  // short read is not an error for Read
  EXPECT_EQ(std::string(buf, 2), "lo");
  // Writing past the end fills the gap with zeros.
  m.SetPosition(7);
  m.WriteBuffer("!", 1);
  EXPECT_EQ(m.Size(), 8);
  EXPECT_EQ(std::memcmp(m.Memory(), "hello\0\0!", 8), 0);
  // Shrinking pulls the position back from 8 to the new end at 2, so the seek by -3 below would
  // land at -1 and is refused.
  m.SetSize(2);
  EXPECT_EQ(m.Position(), 2);
  EXPECT_THROW(m.Seek(-3, soFromCurrent), EStreamError);
}

TEST(MemoryStream, ShortTransfersRaise) {
  TMemoryStream m;
  m.WriteBuffer("abc", 3);
  m.SetPosition(1);
  char buf[4];
  EXPECT_THROW(m.ReadBuffer(buf, 3), EReadError);
  EXPECT_THROW(m.ReadBuffer(buf, -1), EReadError);
  m.SetPosition(0);
  EXPECT_NO_THROW(m.ReadBuffer(buf, 3));
  // An absurd size is refused before any allocation is attempted.
  EXPECT_THROW(m.SetSize(std::int64_t{1} << 50), EOutOfMemory);
  // Moving far past the end is allowed by itself; the error comes when a write would have to fill
  // the gap.
  m.SetPosition(std::int64_t{1} << 50);
  EXPECT_THROW(m.WriteBuffer("x", 1), EOutOfMemory);
}

TEST(FileStream, ModesAndErrors) {
  const std::string path = std::string(QK_BINARY_DIR) + "/filestream_test.bin";
  {
    TFileStream f(path, fmCreate);
    f.WriteBuffer("0123456789", 10);
    EXPECT_EQ(f.Size(), 10);
  }
  {
    TFileStream f(path, fmOpenRead);
    f.Seek(4, soFromBeginning);
    char buf[3];
    f.ReadBuffer(buf, 3);
    EXPECT_EQ(std::string(buf, 3), "456");
    EXPECT_EQ(f.Write("x", 1), 0);  // read-only handle
    EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);
    char rest[8];
    // The position is 7 of 10, so only three of the eight bytes exist.
    EXPECT_THROW(f.ReadBuffer(rest, 8), EReadError);
  }
  {
    TFileStream f(path, fmOpenReadWrite);
    f.Seek(0, soFromEnd);
    f.WriteBuffer("AB", 2);
    // The file holds 12 bytes after the append; cutting it to 11 drops the "B".
    f.SetSize(11);
    EXPECT_EQ(f.Size(), 11);
  }
  TMemoryStream m;
  m.LoadFromFile(path);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Memory()), 11), "0123456789A");
  std::remove(path.c_str());
  EXPECT_THROW(TFileStream(path, fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(path + "/no/such/dir", fmCreate), EFCreateError);
  EXPECT_THROW(TFileStream(QK_BINARY_DIR, fmOpenRead), EFOpenError);
}

TEST(Stream, CopyFromWholeAndPart) {
  TMemoryStream a;
  a.WriteBuffer("abcdef", 6);
  TMemoryStream b;
  // A count of 0 copies the whole source from its start, even though the write above left its
  // position at the end.
  EXPECT_EQ(b.CopyFrom(a, 0), 6);
  a.SetPosition(2);
  EXPECT_EQ(b.CopyFrom(a, 3), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.Memory()), 9), "abcdefcde");
  a.SetPosition(5);
  EXPECT_THROW(b.CopyFrom(a, 3), EReadError);
}

}  // namespace
}  // namespace qk
