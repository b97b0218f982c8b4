// The file-system lists over a temporary folder tree: masks and file
// types (hidden and read-only files), the directory list's path and
// subdirectories, the classic links (drive combo box -> directory list ->
// file list and label, file list -> edit), and the round trip.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/support/HostFixture.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/controls/FileCtrl.h"

namespace qk::test {
namespace {

namespace fs = std::filesystem;

class FileCtrlTest : public HostTest {
 protected:
  FileCtrlTest() {
    root = fs::temp_directory_path() / ("qk-filectrl-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "beta" / "inner");
    fs::create_directories(root / "Alpha");
    fs::create_directories(root / ".secret");
    for (const char* f : {"b.txt", "A.TXT", "c.bmp", ".hidden.txt", "ro.txt"}) std::ofstream(root / f) << "x";
    fs::permissions(root / "ro.txt", fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
  }
  ~FileCtrlTest() override {
    std::error_code ec;
    fs::permissions(root / "ro.txt", fs::perms::owner_all, fs::perm_options::replace, ec);
    fs::remove_all(root, ec);
  }
  static std::vector<std::string> Lines(TCustomListBox* l) {
    std::vector<std::string> v;
    for (int i = 0; i < l->Items().Count(); ++i) v.push_back(l->Items()[i]);
    return v;
  }
  fs::path root;
  TForm* form = NewForm(400, 300);
};

TEST_F(FileCtrlTest, FileListHonoursMasksAndFileTypes) {
  auto* files = new TFileListBox(form);
  files->SetParent(form);
  files->SetDirectory(root.string());
  // Root may write anything: then no file counts as read-only.
  bool rootUser = ::geteuid() == 0;
  std::vector<std::string> normal = {"A.TXT", "b.txt", "c.bmp"};
  if (rootUser) normal.push_back("ro.txt");
  EXPECT_EQ(Lines(files), normal);
  files->SetMask("*.txt");
  std::vector<std::string> txt = {"A.TXT", "b.txt"};
  if (rootUser) txt.push_back("ro.txt");
  EXPECT_EQ(Lines(files), txt);
  files->SetFileType({ftNormal, ftHidden, ftReadOnly});
  EXPECT_EQ(Lines(files), (std::vector<std::string>{".hidden.txt", "A.TXT", "b.txt", "ro.txt"}));
  files->SetMask("*.bmp;?.TXT");
  files->SetFileType({ftNormal, ftDirectory});
  EXPECT_EQ(Lines(files), (std::vector<std::string>{"[Alpha]", "[beta]", "A.TXT", "b.txt", "c.bmp"}));
  // The chosen file, and the edit that shows it.
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  files->SetFileEdit(edit);
  EXPECT_EQ(edit->Text(), "*.bmp;?.TXT");
  files->SetBounds(10, 10, 150, 120);
  Headless().Click(At(files, 20, files->ItemRect(3).Top + 3));
  EXPECT_EQ(files->FileName(), (root / "b.txt").string());
  EXPECT_EQ(edit->Text(), "b.txt");
  EXPECT_THROW(files->SetDirectory((root / "missing").string()), EInvalidArgument);
  EXPECT_THROW(files->SetDirectory((root / "b.txt").string()), EInvalidArgument);
}

TEST_F(FileCtrlTest, MasksMatchAsTheClassicOnesDo) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {{"a.txt", "*.TXT", true}, {"a.txt", "*.bmp", false}, {"noext", "*.*", true},
               {"ab", "a?", true},       {"abc", "a?", false},       {"x.tar.gz", "*.gz", true},
               {"x", "", false},         {"q.c", "*.h; *.c", true},  {"aaaa", "*a*a*a*a*a", false}};
  for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
  // A long name against a mask of many stars stays quick (no exponential backtracking).
  std::string longName(5000, 'a');
  EXPECT_FALSE(MatchesMask(longName, "*a*a*a*a*a*a*a*a*a*b"));
}

TEST_F(FileCtrlTest, DirectoryListDrivesTheFileListAndTheLabelAndOpensByDoubleClick) {
  auto* drive = new TDriveComboBox(form);
  drive->SetParent(form);
  auto* dirs = new TDirectoryListBox(form);
  dirs->SetParent(form);
  dirs->SetBounds(10, 40, 200, 200);
  auto* files = new TFileListBox(form);
  files->SetParent(form);
  auto* label = new TLabel(form);
  label->SetParent(form);
  drive->SetDirList(dirs);
  dirs->SetFileList(files);
  dirs->SetDirLabel(label);
  int changes = 0;
  dirs->OnChange = [&](TObject*) { ++changes; };
  dirs->SetDirectory(root.string());
  EXPECT_EQ(files->Directory(), dirs->Directory());
  EXPECT_EQ(label->Caption(), dirs->Directory());
  // The path from the root, then the visible subdirectories, sorted.
  std::vector<std::string> lines = Lines(dirs);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "/");
  EXPECT_EQ(lines[lines.size() - 2], "Alpha");
  EXPECT_EQ(lines.back(), "beta");
  EXPECT_EQ(dirs->ItemIndex(), static_cast<int>(lines.size()) - 3);  // the current directory
  // A double click on "beta" opens it; its subdirectory shows below it.
  int beta = static_cast<int>(lines.size()) - 1;
  TPoint at = At(dirs, 40, dirs->ItemRect(beta).Top + 4);
  Headless().AdvanceClock(1000);
  Headless().Click(at);
  Headless().Click(at);
  EXPECT_EQ(dirs->Directory(), (root / "beta").string());
  EXPECT_EQ(Lines(dirs).back(), "inner");
  EXPECT_EQ(files->Directory(), (root / "beta").string());
  EXPECT_EQ(changes, 2);
  // Enter opens the selected line: the parent.
  dirs->SetFocus();
  Headless().PressKey(VK_UP);
  Headless().PressKey(VK_RETURN);
  EXPECT_EQ(dirs->Directory(), root.string());
  // The drive combo box lists the one root and sends the list there.
  EXPECT_EQ(drive->Items()->Count(), 1);
  EXPECT_EQ(drive->Text(), "/");
  drive->SetDrive("/");
  EXPECT_EQ(dirs->Directory(), "/");
  EXPECT_THROW(drive->SetDrive("C:"), EInvalidArgument);
  // Freeing a linked control unlinks it.
  delete label;
  delete files;
  dirs->SetDirectory(root.string());
  EXPECT_EQ(dirs->FileList(), nullptr);
  EXPECT_EQ(dirs->DirLabel(), nullptr);
}

TEST_F(FileCtrlTest, FileControlsRoundTripThroughAFormFile) {
  RegisterStandardControls();
  const char* text =
      "object F: TForm\n"
      "  Width = 400\n  Height = 300\n"
      "  object Drive: TDriveComboBox\n    Left = 8\n    Top = 8\n    Width = 145\n    Height = 21\n"
      "    DirList = Dirs\n    TabOrder = 0\n  end\n"
      "  object Dirs: TDirectoryListBox\n    Left = 8\n    Top = 40\n    Width = 145\n    Height = 97\n"
      "    DirLabel = L\n    FileList = Files\n    TabOrder = 1\n  end\n"
      "  object Files: TFileListBox\n    Left = 160\n    Top = 40\n    Width = 145\n    Height = 97\n"
      "    FileType = [ftReadOnly, ftNormal]\n    Mask = '*.txt'\n    ShowGlyphs = True\n    TabOrder = 2\n  end\n"
      "  object L: TLabel\n    Left = 8\n    Top = 150\n    Width = 20\n    Height = 13\n  end\n"
      "end\n";
  std::unique_ptr<TComponent> loaded(ReadComponentText(text));
  auto* dirs = dynamic_cast<TDirectoryListBox*>(loaded->FindComponent("Dirs"));
  auto* files = dynamic_cast<TFileListBox*>(loaded->FindComponent("Files"));
  ASSERT_TRUE(dirs && files);
  EXPECT_EQ(dirs->FileList(), files);
  EXPECT_EQ(files->Mask(), "*.txt");
  EXPECT_TRUE(files->FileType().Contains(ftReadOnly));
  std::string written = WriteComponentText(loaded.get());
  std::unique_ptr<TComponent> again(ReadComponentText(written));
  EXPECT_EQ(WriteComponentText(again.get()), written);
}

}  // namespace
}  // namespace qk::test
