/*
 * Checks the string list as a plain container, as text in line and comma form, as a sorted set, as
 * name=value pairs and as a source of change events. Most tests build a small list, apply one
 * group of operations and compare the full contents through a helper. The text forms are tested in
 * both directions, because saving and loading must give back an equal list.
 */
#include "quorvelkit/rtl/StringList.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/Streams.h"

namespace qk {
namespace {

// Copies the list into a vector so that one comparison covers count, order and contents, and a
// failure prints both sides.
std::vector<std::string> Items(const TStringList& l) {
  std::vector<std::string> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(l[i]);
  return v;
}

using V = std::vector<std::string>;

TEST(StringList, EditingOperations) {
  TStringList l;
  l.Add("a");
  l.Add("b");
  l.Insert(0, "z");
  l.Add("c");
  EXPECT_EQ(Items(l), (V{"z", "a", "b", "c"}));
  // Moving takes the item out and reinserts it, so "z" ends at index 3 and the others shift down;
  // Exchange below swaps two items and leaves the rest in place.
  l.Move(0, 3);
  EXPECT_EQ(Items(l), (V{"a", "b", "c", "z"}));
  l.Exchange(0, 2);
  EXPECT_EQ(Items(l), (V{"c", "b", "a", "z"}));
  l.Delete(1);
  EXPECT_EQ(Items(l), (V{"c", "a", "z"}));
  EXPECT_EQ(l.IndexOf("A"), 1);  // case-insensitive by default
  EXPECT_EQ(l.IndexOf("q"), -1);
  l.SetCaseSensitive(true);
  EXPECT_EQ(l.IndexOf("A"), -1);
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
}

TEST(StringList, IndexErrorsRaise) {
  TStringList l{"x"};
  EXPECT_THROW(l[1], EStringListError);
  EXPECT_THROW(l[-1], EStringListError);
  EXPECT_THROW(l.Delete(5), EStringListError);
  EXPECT_THROW(l.Insert(2, "y"), EStringListError);
  EXPECT_THROW(l.Move(0, 1), EStringListError);
  try {
    l.Delete(7);
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (7)");
  }
  l.Insert(1, "end");  // Count itself is a valid insert position
  EXPECT_EQ(l[1], "end");
}

TEST(StringList, TextSplitsAtEveryLineBreakKind) {
  struct Case {
    const char* text;
    V items;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"\n", {""}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\n\r", {"a", ""}},
  };
  // A break ends a line rather than starting one, so "a\n" is one item. "\r\n" counts as a single
  // break but "\n\r" as two, which is why "a\n\r" yields an extra empty item.
  for (const auto& c : cases) {
    TStringList l;
    l.SetText(c.text);
    EXPECT_EQ(Items(l), c.items) << c.text;
  }
  TStringList l{"x", "y"};
  EXPECT_EQ(l.Text(), "x\ny\n");
  l.SetLineBreak("\r\n");
  EXPECT_EQ(l.Text(), "x\r\ny\r\n");
}

TEST(StringList, CommaTextBothDirections) {
  struct Case {
    const char* text;
    V items;
  };
  const Case cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"  a , b ", {"a", "b"}},
      {"a b", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a"}},
      {"\"x y\",\"say \"\"hi\"\"\"", {"x y", "say \"hi\""}},
      {"\"unterminated", {"unterminated"}},
      {"\"\"", {""}},
  };
  // Outside quotes a blank separates items just as a comma does. An empty field between two commas
  // is kept, but a trailing comma adds nothing.
  for (const auto& c : cases) {
    TStringList l;
    l.SetCommaText(c.text);
    EXPECT_EQ(Items(l), c.items) << c.text;
  }
  TStringList l{"plain", "with space", "", "q\"uote", "a,b"};
  // The empty item is written as a pair of quotes, since a bare trailing comma would lose it when
  // read back.
  EXPECT_EQ(l.CommaText(), "plain,\"with space\",\"\",\"q\"\"uote\",\"a,b\"");
  TStringList back;
  back.SetCommaText(l.CommaText());
  EXPECT_TRUE(back.Equals(l));
}

TEST(StringList, SortedListsKeepOrderAndHandleDuplicates) {
  TStringList l;
  l.SetSorted(true);
  // "apple" equals the stored "Apple" when case is ignored, so it is dropped and the first
  // spelling stays.
  for (const char* s : {"pear", "Apple", "fig", "apple"}) l.Add(s);
  EXPECT_EQ(Items(l), (V{"Apple", "fig", "pear"}));  // dupIgnore, case-insensitive
  int index = -1;
  EXPECT_FALSE(l.Find("grape", index));
  // On a miss, the index is where the text would be inserted: "grape" belongs after "fig" at 1 and
  // before "pear" at 2.
  EXPECT_EQ(index, 2);
  // A caller-chosen position could break the order, so a sorted list accepts Add only.
  EXPECT_THROW(l.Insert(0, "x"), EStringListError);
  l.SetDuplicates(TDuplicates::dupError);
  EXPECT_THROW(l.Add("FIG"), EStringListError);
  l.SetDuplicates(TDuplicates::dupAccept);
  l.Add("FIG");
  EXPECT_EQ(l.Count(), 4);
}

TEST(StringList, NamesAndValues) {
  TStringList l{"Width=10", "Name=Knob", "flag"};
  EXPECT_EQ(l.Values("name"), "Knob");
  EXPECT_EQ(l.Names(0), "Width");
  EXPECT_EQ(l.Names(2), "");
  l.SetValue("Width", "12");
  EXPECT_EQ(l[0], "Width=12");
  l.SetValue("Height", "5");
  EXPECT_EQ(l[3], "Height=5");
  // Setting an empty value removes the whole entry instead of leaving "Name=" behind.
  l.SetValue("Name", "");
  EXPECT_EQ(l.IndexOfName("Name"), -1);
}

TEST(StringList, ChangeEventsFireAroundEachChangeAndOncePerUpdate) {
  TStringList l;
  std::string log;
  // Both handlers append to one string, so the log proves their order as well as their number.
  l.OnChanging = [&] { log += '<'; };
  l.OnChange = [&] { log += '>'; };
  l.Add("a");
  l.Delete(0);
  EXPECT_EQ(log, "<><>");
  log.clear();
  l.BeginUpdate();
  l.Add("a");
  l.Add("b");
  l.EndUpdate();
  EXPECT_EQ(log, "<>");
  log.clear();
  TStringList other{"x"};
  // Replacing the contents counts as one change, however many items are involved.
  l.Assign(other);
  EXPECT_EQ(log, "<>");
  EXPECT_EQ(Items(l), V{"x"});
  // Assign and copies take the contents, never the handlers.
  TStringList copy(l);
  EXPECT_FALSE(copy.OnChange);
}

TEST(StringList, StreamsAndFilesRoundTrip) {
  // The empty last item survives because the last item is also written with a line break.
  TStringList l{"first", "caf\xC3\xA9", ""};
  TMemoryStream m;
  l.SaveToStream(m);
  // Saving leaves the position at the end, so rewind before loading.
  m.SetPosition(0);
  TStringList back;
  back.LoadFromStream(m);
  EXPECT_TRUE(back.Equals(l));

  const std::string path = std::string(QK_BINARY_DIR) + "/stringlist_test.txt";
  l.SaveToFile(path);
  TStringList fromFile;
  fromFile.LoadFromFile(path);
  EXPECT_TRUE(fromFile.Equals(l));
  std::remove(path.c_str());
  EXPECT_THROW(fromFile.LoadFromFile(path), EFOpenError);
}

// A stream that claims a huge size and holds nothing: loading it must fail
// before any buffer of that size is asked for.
class HugeStream : public TStream {
 public:
  std::int64_t Read(void*, std::int64_t) override { return 0; }
  std::int64_t Write(const void*, std::int64_t) override { return 0; }
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override {
    // Seeking to the end reports 2^40 plus the offset, about a terabyte; other origins just return
    // the offset, as no position is kept.
    return origin == soFromEnd ? (std::int64_t{1} << 40) + offset : offset;
  }
  void SetSize(std::int64_t) override {}
};

TEST(StringList, OversizedTextIsRefused) {
  HugeStream huge;
  TStringList l;
  EXPECT_THROW(l.LoadFromStream(huge), EReadError);
}

}  // namespace
}  // namespace qk
