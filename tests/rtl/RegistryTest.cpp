#include "quorvelkit/rtl/Registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/StringList.h"

namespace qk {
namespace {

namespace fs = std::filesystem;

// Points the store at a private directory for each test.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::path(QK_BINARY_DIR) / ("registry_test_" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string FileText() const {
    std::ifstream in(TRegistry::StoreFileName());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void WriteFile(const std::string& text) const {
    fs::create_directories(fs::path(TRegistry::StoreFileName()).parent_path());
    std::ofstream(TRegistry::StoreFileName()) << text;
  }

  fs::path m_dir;
};

TEST_F(RegistryTest, LivesUnderTheConfigurationDirectory) {
  EXPECT_EQ(TRegistry::StoreFileName(), (m_dir / "quorvelkit/registry.txt").string());
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(TRegistry::StoreFileName(), "/home/someone/.config/quorvelkit/registry.txt");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);  // only an absolute path counts
  EXPECT_EQ(TRegistry::StoreFileName(), "/home/someone/.config/quorvelkit/registry.txt");
  ::setenv("HOME", savedHome.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
}

TEST_F(RegistryTest, OpenKeyWriteReadDeleteAcrossInstances) {
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey("Software\\Quorvelland\\Test", false));
  ASSERT_TRUE(reg.OpenKey("Software\\Quorvelland\\Test", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Quorvelland\\Test");
  reg.WriteString("Caption", "line one\nsays \"hi\" \\ caf\xC3\xA9");
  reg.WriteInteger("Count", -7);
  reg.WriteString("", "default");

  TRegistry other;  // a second instance sees the writes through the file
  ASSERT_TRUE(other.OpenKey("software\\QUORVELLAND\\test", false));
  EXPECT_TRUE(other.ValueExists("caption"));
  EXPECT_EQ(other.ReadString("Caption"), "line one\nsays \"hi\" \\ caf\xC3\xA9");
  EXPECT_EQ(other.ReadInteger("Count"), -7);
  EXPECT_EQ(other.ReadString(""), "default");
  EXPECT_EQ(other.ReadString("Missing"), "");
  EXPECT_THROW(other.ReadInteger("Missing"), ERegistryException);
  EXPECT_THROW(other.ReadString("Count"), ERegistryException);

  EXPECT_TRUE(other.DeleteValue("Caption"));
  EXPECT_FALSE(other.DeleteValue("Caption"));
  EXPECT_FALSE(reg.ValueExists("Caption"));

  reg.CloseKey();
  EXPECT_TRUE(reg.KeyExists("Software\\Quorvelland"));  // parents are created too
  ASSERT_TRUE(reg.OpenKey("Software", false));
  TStringList names;
  reg.GetKeyNames(names);
  EXPECT_EQ(names.CommaText(), "Quorvelland");
  EXPECT_TRUE(reg.OpenKey("Quorvelland", false));  // relative to the open key
  EXPECT_TRUE(reg.DeleteKey("\\Software\\Quorvelland"));
  EXPECT_FALSE(reg.KeyExists("\\Software\\Quorvelland\\Test"));
  EXPECT_FALSE(reg.OpenKey("bad\\\\name", true));
}

TEST_F(RegistryTest, HandEditedFileReadsBack) {
  WriteFile(
      "; edited by hand\n"
      "\n"
      "  [HKEY_CURRENT_USER\\Software\\App]  \r\n"
      "\"Path\" = \"/usr/lib\\x41\"\n"
      "# a comment\n"
      "\"Flag\"=DWORD:1\n");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\App", false));
  EXPECT_EQ(reg.ReadString("Path"), "/usr/libA");
  EXPECT_TRUE(reg.ReadBool("Flag"));
  reg.WriteString("New", "x");
  // Rewriting keeps the earlier values and leaves no temporary file behind.
  EXPECT_NE(FileText().find("\"Path\"=\"/usr/libA\""), std::string::npos);
  int files = 0;
  for (const auto& e : fs::directory_iterator(m_dir / "quorvelkit"))
    files += e.path().filename().string().find(".tmp") == std::string::npos ? 1 : 100;
  EXPECT_EQ(files, 2);  // the store and its lock file
}

// The file trims the ends of a [key] line, so a key name ending in a space
// would be written as one key and read back as another.
TEST_F(RegistryTest, KeyNamesEndingInASpaceAreRefused) {
  TRegistry reg;
  for (const char* key : {"Software\\App ", "Software \\App", "Software\\ \\App"}) {
    EXPECT_FALSE(reg.OpenKey(key, true)) << key;
    EXPECT_FALSE(reg.KeyExists(key)) << key;
  }
  EXPECT_FALSE(fs::exists(TRegistry::StoreFileName()));
  ASSERT_TRUE(reg.OpenKey("Software\\ App", true));  // a leading space survives
  reg.WriteInteger("n", 3);
  TRegistry other;
  ASSERT_TRUE(other.OpenKey("\\Software\\ App", false));
  EXPECT_EQ(other.ReadInteger("n"), 3);
}

TEST_F(RegistryTest, DamagedFileGivesAClearErrorAndIsLeftAlone) {
  const char* damaged[] = {
      "\"Value\"=\"before any key\"\n",
      "[HKEY_CURRENT_USER\\X\n",
      "[HKEY_CURRENT_USER\\X]\n\"unterminated=\"x\n",
      "[HKEY_CURRENT_USER\\X]\n\"a\"=\"b\" trailing\n",
      "[HKEY_CURRENT_USER\\X]\n\"a\"=dword:123456789\n",
      "[HKEY_CURRENT_USER\\X]\n\"a\"=\"bad \\q escape\"\n",
      "[HKEY_CURRENT_USER\\X]\nnoquotes=1\n",
      "[HKEY_CURRENT_USER\\Trailing \\X]\n",
  };
  for (const char* text : damaged) {
    WriteFile(text);
    TRegistry reg;
    try {
      reg.OpenKey("X", false);
      ADD_FAILURE() << text;
    } catch (const ERegistryException& e) {
      EXPECT_NE(e.Message().find("damaged at line"), std::string::npos) << e.Message();
    }
    EXPECT_THROW(reg.WriteString("a", "b"), ERegistryException);
    EXPECT_EQ(FileText(), text);
  }
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kWrites = 10;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      TRegistry reg;
      reg.OpenKey("Software\\Race", true);
      for (int i = 0; i < kWrites; ++i)
        reg.WriteInteger("v" + std::to_string(t) + "_" + std::to_string(i), t * 100 + i);
    });
  }
  for (auto& th : threads) th.join();
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Race", false));
  TStringList names;
  reg.GetValueNames(names);
  EXPECT_EQ(names.Count(), kThreads * kWrites);
  EXPECT_EQ(reg.ReadInteger("v3_9"), 309);
}

TEST_F(RegistryTest, LeftoverTemporaryFileOfACrashedWriterIsHarmless) {
  TRegistry reg;
  reg.OpenKey("K", true);
  reg.WriteString("kept", "yes");
  // A writer that died before its rename leaves only a temporary file.
  std::ofstream(TRegistry::StoreFileName() + ".tmp.99999")
      << "[HKEY_CURRENT_USER\\K]\n\"kept\"=\"no";
  TRegistry after;
  ASSERT_TRUE(after.OpenKey("K", false));
  EXPECT_EQ(after.ReadString("kept"), "yes");
  after.WriteString("more", "1");
  EXPECT_EQ(after.ReadString("kept"), "yes");
}

// The start time /proc gives a process, which the writer puts in the name
// of its temporary file next to the process id.
std::string StartTime(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;
  return field;
}

TEST_F(RegistryTest, TheNextWriterRemovesTemporaryFilesOfDeadWritersOnly) {
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t live = ::fork();
  if (live == 0) {  // a writer that is still busy: waits until the pipe closes
    char c;
    ::close(pipeFds[1]);
    while (::read(pipeFds[0], &c, 1) < 0) {
    }
    ::_exit(0);
  }
  ::close(pipeFds[0]);
  const std::string base = TRegistry::StoreFileName() + ".tmp.";
  const std::string liveStart = StartTime(live);
  ASSERT_FALSE(liveStart.empty());
  const struct {
    std::string suffix;
    bool kept;
  } cases[] = {
      {std::to_string(dead), false},
      {std::to_string(dead) + ".12345", false},
      {std::to_string(live), true},  // the older name has only the id to go by
      {std::to_string(live) + "." + liveStart, true},
      {std::to_string(live) + "." + liveStart + "1", false},  // the id is now another process's
      {"0", true},  // not names the writer makes: never touched
      {"12x", true},
      {"", true},
  };
  fs::create_directories(m_dir / "quorvelkit");
  for (const auto& c : cases) std::ofstream(base + c.suffix) << "partial";
  TRegistry reg;
  reg.OpenKey("K", true);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(base + c.suffix), c.kept) << c.suffix;
  ::close(pipeFds[1]);
  ::waitpid(live, nullptr, 0);
}

TEST_F(RegistryTest, AFileStartingWithAByteOrderMarkReads) {
  WriteFile("\xEF\xBB\xBF[HKEY_CURRENT_USER\\App]\n\"a\"=\"b\"\n");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("App", false));
  EXPECT_EQ(reg.ReadString("a"), "b");
  WriteFile("\xEF\xBB\xBF\xEF\xBB\xBF[HKEY_CURRENT_USER\\App]\n");  // only one mark is skipped
  EXPECT_THROW(reg.OpenKey("App", false), ERegistryException);
}

// Parents exist through their descendants; storing each as a key of its own
// made a deep path cost the square of its depth in memory, time and file.
TEST_F(RegistryTest, ADeepKeyPathCostsLinearSpace) {
  std::string path = "k0";
  for (int i = 1; i < 40000; ++i) path += "\\k" + std::to_string(i % 10);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(path, true));
  reg.WriteInteger("depth", 40000);
  EXPECT_LT(fs::file_size(TRegistry::StoreFileName()), 2 * path.size());
  TRegistry other;
  ASSERT_TRUE(other.OpenKey("k0\\k1\\k2", false));
  TStringList names;
  other.GetKeyNames(names);
  EXPECT_EQ(names.CommaText(), "k3");
  ASSERT_TRUE(other.OpenKey("\\" + path, false));
  EXPECT_EQ(other.ReadInteger("depth"), 40000);

  // Deleting a key keeps its parent, and a parent lists each child once.
  EXPECT_TRUE(reg.DeleteKey("\\" + path));
  EXPECT_TRUE(reg.KeyExists("\\" + path.substr(0, path.rfind('\\'))));
  reg.CloseKey();
  ASSERT_TRUE(reg.CreateKey("A\\B\\C"));
  ASSERT_TRUE(reg.CreateKey("a\\b\\D"));
  ASSERT_TRUE(reg.OpenKey("A", false));
  reg.GetKeyNames(names);
  EXPECT_EQ(names.CommaText(), "B");
  EXPECT_TRUE(reg.DeleteKey("b"));
  EXPECT_FALSE(reg.KeyExists("B"));
  EXPECT_TRUE(reg.KeyExists("\\A"));
  EXPECT_FALSE(reg.HasSubKeys());
}

// Load refuses a file over 64 MB, so a store that would grow past that is
// not written: the old file stays readable.
TEST_F(RegistryTest, SettingsTooLargeToReadBackAreNotWritten) {
  TRegistry reg;
  reg.OpenKey("K", true);
  reg.WriteString("small", "kept");
  EXPECT_THROW(reg.WriteString("big", std::string(64u << 20, 'x')), ERegistryException);
  EXPECT_EQ(reg.ReadString("small"), "kept");
  EXPECT_FALSE(reg.ValueExists("big"));
}

}  // namespace
}  // namespace qk
