// TFileListBox, TDirectoryListBox and TDriveComboBox over std::filesystem.
#include "quorvelkit/controls/FileCtrl.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/SysUtils.h"

namespace qk {

namespace fs = std::filesystem;

// The code browses the file system through three linked controls: a drive combo, a directory list
// and a file list. Choosing a drive sends the directory list to the root; a new directory there is
// passed on to the file list and a label, and the file list rereads its rows and updates a linked
// edit. Rows have parallel arrays beside them (m_isDir, or m_paths and m_levels) that must be
// filled in row order. While a form is loading, setters only store values and Loaded does the
// reading. Links are cleared in Notification when the linked component is removed.
const TTypeInfo* FileTypeType() {
  static const TTypeInfo* t = SetType(
      "TFileType", EnumType("TFileAttr", {"ftReadOnly", "ftHidden", "ftSystem", "ftVolumeID",
                                          "ftDirectory", "ftArchive", "ftNormal"}));
  return t;
}

namespace {

// Folds only ASCII letters, whatever the locale, so the bytes of a multi-byte UTF-8 character pass
// through unchanged.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// One mask against a name, iteratively (no recursion, linear backtracking
// over the last star), so no mask costs more than name x mask steps.
bool MatchOne(std::string_view name, std::string_view mask) {
  // "*.*" stands for every name, with or without a dot, as it always has.
  if (mask == "*.*") return true;
  // n and m walk the name and the mask; star is the place of the last star in the mask, and mark
  // is where in the name the text after that star is being tried.
  std::size_t n = 0, m = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(name[n]))) {
      ++n, ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      // The star first stands for nothing; the branch below lengthens it only when the rest fails
      // to match.
      star = m++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // Gives the star one more character and retries. For "abab" against "*ab", the first "ab"
      // uses up the mask too early, so mark moves to 1 and then 2, where the second "ab" ends both
      // together.
      m = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // The name is used up, so the mask matches only if nothing but stars was left in it. An empty
  // name therefore matches "*" but not "?".
  return m == mask.size();
}

// Gives a directory one spelling, so that "/usr/." and "/usr" compare equal in SetDirectory. It
// throws for a path that cannot be resolved or is no directory, and the setters call it before
// changing any member, so a bad path leaves them as they were.
std::string Canonical(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) throw EInvalidArgument("Invalid directory \"" + path + "\"");
  fs::file_status st = fs::status(p, ec);
  if (ec || !fs::is_directory(st)) throw EInvalidArgument("Not a directory: \"" + path + "\"");
  return p.string();
}

bool Hidden(const std::string& name) {
  return !name.empty() && name[0] == '.';
}

// A small folder glyph, 16 x 12: closed (or open, for the path's own lines).
void DrawFolder(TCanvas& c, int x, int y, bool open) {
  c.Pen()->SetColor(clBlack);
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clYellow);
  c.Polygon(std::vector<TPoint>{
      {x, y + 2}, {x + 5, y + 2}, {x + 6, y + 3}, {x + 13, y + 3}, {x + 13, y + 11}, {x, y + 11}});
  if (open) {
    c.Brush()->SetColor(clWhite);
    c.Polygon(
        std::vector<TPoint>{{x + 1, y + 11}, {x + 4, y + 6}, {x + 15, y + 6}, {x + 12, y + 11}});
  }
  // Leaves the brush clear, so that the glyph's colour does not remain as a fill for the text
  // drawn next to it.
  c.Brush()->SetStyle(bsClear);
}

void DrawFile(TCanvas& c, int x, int y) {
  c.Pen()->SetColor(clBlack);
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clWhite);
  c.Rectangle(x + 2, y, x + 11, y + 12);
  c.Brush()->SetStyle(bsClear);
}

}  // namespace

// Tries each mask in a semicolon-separated list and accepts the first that fits. For "*.cpp; *.h"
// the pieces are "*.cpp" and, once its blank is trimmed, "*.h". Empty pieces are passed over, so
// an empty list matches nothing.
bool MatchesMask(std::string_view name, std::string_view mask) {
  std::size_t start = 0;
  while (start <= mask.size()) {
    std::size_t end = mask.find(';', start);
    if (end == std::string_view::npos) end = mask.size();
    std::string_view one = mask.substr(start, end - start);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    if (!one.empty() && MatchOne(name, one)) return true;
    // Steps past the semicolon. After the last piece end equals the size, so start goes one beyond
    // it and the loop stops.
    start = end + 1;
  }
  return false;
}

// --- TFileListBox

TFileListBox::TFileListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
  SetBounds(0, 0, 145, 97);
  std::error_code ec;
  // The error_code form does not throw for a failed lookup, as when the working directory has been
  // deleted; the root is used instead.
  m_directory = fs::current_path(ec).string();
  if (ec) m_directory = "/";
  ReadFileNames();
}

void TFileListBox::Publish(TPublisher<TFileListBox>& p) {
  publish::Align(p);
  publish::Color(p, clWindow);
  publish::Enabled(p);
  p.Component("FileEdit", &TFileListBox::FileEdit, &TFileListBox::SetFileEdit);
  p.Set("FileType", &TFileListBox::FileType, &TFileListBox::SetFileType, TFileType{ftNormal},
        FileTypeType());
  publish::Font(p);
  p.Integer(
       "ItemHeight", [](const TFileListBox& l) { return l.ItemHeight(); },
       &TFileListBox::SetItemHeight, 0)
      .NoDefault();
  p.String("Mask", &TFileListBox::Mask, &TFileListBox::SetMask, "*.*");
  p.Bool("MultiSelect", &TFileListBox::MultiSelect, &TFileListBox::SetMultiSelect, false);
  publish::ParentColor(p, false);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  p.Bool("ShowGlyphs", &TFileListBox::ShowGlyphs, &TFileListBox::SetShowGlyphs, false);
  publish::ShowHint(p);
  publish::Tab(p, true);
  publish::Visible(p);
  p.Event("OnChange", &TFileListBox::OnChange);
  publish::MouseEvents(p);
  publish::KeyEvents(p);
}

// The same directory is not read again unless the list is empty, in which case a new read may find
// files. ReadDirectory forces a reread.
void TFileListBox::SetDirectory(const std::string& v) {
  std::string dir = Canonical(v);
  if (dir == m_directory && Items().Count() > 0) return;
  m_directory = dir;
  // During loading the mask and file type may still be on their way, so the read waits for Loaded.
  if (!ComponentState().Contains(csLoading)) ReadFileNames();
}

void TFileListBox::SetMask(const std::string& v) {
  if (v == m_mask) return;
  // An empty mask would match no file at all, so it is turned into the one that matches every
  // name.
  m_mask = v.empty() ? "*.*" : v;
  if (!ComponentState().Contains(csLoading)) ReadFileNames();
}

void TFileListBox::SetFileType(TFileType v) {
  if (v == m_fileType) return;
  m_fileType = v;
  if (!ComponentState().Contains(csLoading)) ReadFileNames();
}

void TFileListBox::SetShowGlyphs(bool v) {
  if (v == m_showGlyphs) return;
  m_showGlyphs = v;
  Invalidate();
}

void TFileListBox::SetFileEdit(TEdit* v) {
  detail::SetLink(*this, m_fileEdit, v);
  // Fills the newly linked edit at once instead of waiting for the next click.
  UpdateFileEdit();
}

void TFileListBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListBox::Notification(AComponent, Operation);
  // Without this, UpdateFileEdit would go on writing to an edit that no longer exists.
  if (Operation == opRemove && AComponent == m_fileEdit) m_fileEdit = nullptr;
}

void TFileListBox::Loaded() {
  TCustomListBox::Loaded();
  ReadFileNames();
}

void TFileListBox::ReadDirectory() {
  ReadFileNames();
}

// Collects the entries that pass the type and mask filters, sorts them, and only then replaces the
// rows, so the list is never shown half sorted.
void TFileListBox::ReadFileNames() {
  struct Entry {
    std::string name;
    bool dir;
  };
  std::vector<Entry> entries;
  std::error_code ec;
  // A directory that cannot be opened sets ec, so the loop does not run and the list ends up
  // empty. An error later on ends the loop but keeps what was gathered.
  fs::directory_iterator it(m_directory, fs::directory_options::skip_permission_denied, ec);
  for (fs::directory_iterator end; !ec && it != end && std::ssize(entries) < kMaxFileEntries;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code sec;
    bool isDir = it->is_directory(sec);
    bool hidden = Hidden(name);
    // Comes before the directory test, so hidden directories need ftHidden as well as ftDirectory.
    if (hidden && !m_fileType.Contains(ftHidden)) continue;
    if (isDir) {
      // Directories are not held against the mask. The brackets mark them in the list, and
      // FileName takes them off again.
      if (m_fileType.Contains(ftDirectory)) entries.push_back({"[" + name + "]", true});
      continue;
    }
    // is_directory follows links, so a link to a directory was handled above; the symlink test
    // here lets a dangling link count as a file.
    if (!it->is_regular_file(sec) && !it->is_symlink(sec)) {
      if (!m_fileType.Contains(ftSystem)) continue;  // devices, pipes, sockets
    }
    if (!MatchesMask(name, m_mask)) continue;
    // Read-only means that this process may not write the file, not that a particular mode bit is
    // off.
    bool readOnly = ::access(it->path().c_str(), W_OK) != 0;
    // One matching reason is enough. With ftNormal alone a writable file is listed and one the
    // process cannot write is not; adding ftReadOnly brings the latter in.
    bool listed = (readOnly && m_fileType.Contains(ftReadOnly)) ||
                  (hidden && m_fileType.Contains(ftHidden)) ||
                  (!readOnly && (m_fileType.Contains(ftNormal) || m_fileType.Contains(ftArchive)));
    if (listed) entries.push_back({name, false});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return CompareText(a.name, b.name) < 0; });
  Items().BeginUpdate();
  Items().Clear();
  // Rebuilt in step with Items, since FileName and DrawItem look up m_isDir by row number.
  m_isDir.clear();
  for (const Entry& e : entries) {
    Items().Add(e.name);
    m_isDir.push_back(e.dir);
  }
  Items().EndUpdate();
  UpdateFileEdit();
  // Fired last, so a handler sees the finished list and the updated edit.
  Change();
}

// Returns the full path of the selected row, or an empty string when nothing is selected. A
// directory row loses its brackets: "[src]" has five characters, and taking three from position 1
// gives "src".
std::string TFileListBox::FileName() const {
  int i = ItemIndex();
  if (i < 0 || i >= ItemsList()->Count()) return "";
  std::string name = (*ItemsList())[i];
  if (static_cast<std::size_t>(i) < m_isDir.size() && m_isDir[static_cast<std::size_t>(i)])
    name = name.substr(1, name.size() - 2);
  return (fs::path(m_directory) / name).string();
}

// Shows the selected row's text as listed, or the mask when no row is selected.
void TFileListBox::UpdateFileEdit() {
  if (!m_fileEdit) return;
  int i = ItemIndex();
  m_fileEdit->SetText(i >= 0 && i < ItemsList()->Count() ? (*ItemsList())[i] : m_mask);
}

void TFileListBox::Click() {
  // The inherited Click may run a handler that frees this control, so the token is checked before
  // any member is touched again.
  std::weak_ptr<void> alive = AliveToken();
  TCustomListBox::Click();
  if (alive.expired()) return;
  UpdateFileEdit();
}

void TFileListBox::Change() {
  FireEvent(this, OnChange, this);
}

void TFileListBox::DrawItem(TCanvas& c, int Index, TRect Rect, bool Selected) {
  if (!m_showGlyphs) {
    TCustomListBox::DrawItem(c, Index, Rect, Selected);
    return;
  }
  bool dir =
      static_cast<std::size_t>(Index) < m_isDir.size() && m_isDir[static_cast<std::size_t>(Index)];
  TColor text = c.Font()->Color();
  // Centres the 12-pixel glyph: in a row 16 high it starts 2 pixels down.
  int gy = Rect.Top + (Rect.Height() - 12) / 2;
  if (dir)
    DrawFolder(c, Rect.Left + 2, gy, false);
  else
    DrawFile(c, Rect.Left + 2, gy);
  c.Font()->SetColor(text);
  // The glyph cell starts at 2 and is 16 wide, so text at 20 leaves a gap of 2.
  c.TextOut(Rect.Left + 20, Rect.Top, (*ItemsList())[Index]);
}

// --- TDirectoryListBox

TDirectoryListBox::TDirectoryListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
  SetBounds(0, 0, 145, 97);
  SetItemHeight(16);
  std::error_code ec;
  m_directory = fs::current_path(ec).string();
  if (ec) m_directory = "/";
  ReadDirectoryNames();
}

void TDirectoryListBox::Publish(TPublisher<TDirectoryListBox>& p) {
  publish::Align(p);
  publish::Color(p, clWindow);
  p.Component("DirLabel", &TDirectoryListBox::DirLabel, &TDirectoryListBox::SetDirLabel);
  publish::Enabled(p);
  p.Component("FileList", &TDirectoryListBox::FileList, &TDirectoryListBox::SetFileList);
  publish::Font(p);
  p.Integer(
      "ItemHeight", [](const TDirectoryListBox& l) { return l.ItemHeight(); },
      &TDirectoryListBox::SetItemHeight, 16);
  publish::ParentColor(p, false);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  publish::ShowHint(p);
  publish::Tab(p, true);
  publish::Visible(p);
  p.Event("OnChange", &TDirectoryListBox::OnChange);
  publish::MouseEvents(p);
  publish::KeyEvents(p);
}

// The order matters: rows first, then the linked controls, then OnChange, so a handler finds all
// of them on the new directory.
void TDirectoryListBox::SetDirectory(const std::string& v) {
  std::string dir = Canonical(v);
  if (dir == m_directory && Items().Count() > 0) return;
  m_directory = dir;
  if (ComponentState().Contains(csLoading)) return;
  ReadDirectoryNames();
  UpdateLinks();
  Change();
}

void TDirectoryListBox::SetFileList(TFileListBox* v) {
  detail::SetLink(*this, m_fileList, v);
  if (!ComponentState().Contains(csLoading)) UpdateLinks();
}

void TDirectoryListBox::SetDirLabel(TLabel* v) {
  detail::SetLink(*this, m_dirLabel, v);
  if (!ComponentState().Contains(csLoading)) UpdateLinks();
}

void TDirectoryListBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListBox::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == m_fileList) m_fileList = nullptr;
  if (AComponent == m_dirLabel) m_dirLabel = nullptr;
}

// Does the work that SetDirectory put off while loading, without firing this list's OnChange.
void TDirectoryListBox::Loaded() {
  TCustomListBox::Loaded();
  ReadDirectoryNames();
  UpdateLinks();
}

void TDirectoryListBox::ReadDirectory() {
  ReadDirectoryNames();
}

void TDirectoryListBox::UpdateLinks() {
  if (m_fileList) m_fileList->SetDirectory(m_directory);
  if (m_dirLabel) m_dirLabel->SetCaption(m_directory);
}

// Builds the rows as the path from the root down, followed by the subdirectories one level deeper.
// For "/usr/lib" the rows "/", "usr" and "lib" get levels 0, 1 and 2, m_pathLines is 3, and the
// subdirectories get level 3.
void TDirectoryListBox::ReadDirectoryNames() {
  m_paths.clear();
  m_levels.clear();
  std::vector<std::string> names;
  // The path, root first.
  fs::path dir(m_directory);
  fs::path walked = dir.root_path();
  m_paths.push_back(walked.string());
  m_levels.push_back(0);
  names.push_back(walked.string());
  int level = 1;
  for (const fs::path& part : dir.relative_path()) {
    // A trailing slash yields an empty last part, which would otherwise add a blank row.
    if (part.empty()) continue;
    walked /= part;
    m_paths.push_back(walked.string());
    m_levels.push_back(level++);
    names.push_back(part.string());
  }
  m_pathLines = static_cast<int>(m_paths.size());
  // The subdirectories, sorted; hidden ones stay out, as they always have.
  std::vector<std::string> subs;
  std::error_code ec;
  // If the directory cannot be read, the path rows still stand, so the user can go back up.
  fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  for (fs::directory_iterator end; !ec && it != end && std::ssize(subs) < kMaxFileEntries;
       it.increment(ec)) {
    std::error_code sec;
    std::string name = it->path().filename().string();
    if (!Hidden(name) && it->is_directory(sec)) subs.push_back(name);
  }
  std::sort(subs.begin(), subs.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  for (const std::string& s : subs) {
    m_paths.push_back((dir / s).string());
    m_levels.push_back(level);
    names.push_back(s);
  }
  Items().BeginUpdate();
  Items().Clear();
  for (const std::string& n : names) Items().Add(n);
  Items().EndUpdate();
  // Selects the current directory, which is the last of the path rows.
  SetItemIndex(m_pathLines - 1);
}

// Returns an empty string for an index outside the rows, including -1 for no selection; callers
// take that as nothing to open.
std::string TDirectoryListBox::GetItemPath(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(m_paths.size())) return "";
  return m_paths[static_cast<std::size_t>(Index)];
}

void TDirectoryListBox::DblClick() {
  std::weak_ptr<void> alive = AliveToken();
  TCustomListBox::DblClick();
  if (alive.expired()) return;
  // Held as a copy, because SetDirectory rebuilds m_paths. Opening one of the upper rows moves
  // back up the path.
  std::string path = GetItemPath(ItemIndex());
  if (!path.empty()) SetDirectory(path);
}

void TDirectoryListBox::KeyPress(char& Key) {
  if (Key == '\r') {
    std::string path = GetItemPath(ItemIndex());
    if (!path.empty()) SetDirectory(path);
    // Enter is used up here: the key is cleared and the base class does not get it.
    Key = 0;
    return;
  }
  TCustomListBox::KeyPress(Key);
}

void TDirectoryListBox::Change() {
  FireEvent(this, OnChange, this);
}

void TDirectoryListBox::DrawItem(TCanvas& c, int Index, TRect Rect, bool Selected) {
  (void)Selected;
  int level = static_cast<std::size_t>(Index) < m_levels.size()
                  ? m_levels[static_cast<std::size_t>(Index)]
                  : 0;
  // Each level indents by 8 pixels, so level 3 starts at Left + 26. The cap of 32 levels keeps
  // very deep paths from pushing the text out of view without limit.
  int x = Rect.Left + 2 + std::min(level, 32) * 8;
  TColor text = c.Font()->Color();
  DrawFolder(c, x, Rect.Top + (Rect.Height() - 12) / 2, Index < m_pathLines);
  c.Font()->SetColor(text);
  // Measures "Wg", which has both a tall letter and a descender, so each row's text sits at the
  // same height whatever its letters.
  c.TextOut(x + 18, Rect.Top + (Rect.Height() - c.TextHeight("Wg")) / 2, (*ItemsList())[Index]);
}

// --- TDriveComboBox

TDriveComboBox::TDriveComboBox(TComponent* AOwner) : TComboBox(AOwner) {
  SetStyle(csDropDownList);
  Items()->Add("/");
  SetItemIndex(0);
}

void TDriveComboBox::Publish(TPublisher<TDriveComboBox>& p) {
  p.Component("DirList", &TDriveComboBox::DirList, &TDriveComboBox::SetDirList);
  publish::Color(p, clWindow);
  publish::Enabled(p);
  publish::Font(p);
  publish::ParentColor(p, false);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  publish::ShowHint(p);
  publish::Tab(p, true);
  publish::Visible(p);
  p.Event("OnChange", &TDriveComboBox::OnChange);
  publish::OnClick(p);
  publish::KeyEvents(p);
}

// Any name but "/" is refused with an exception; "/" sends the linked directory list to the root.
void TDriveComboBox::SetDrive(const std::string& v) {
  if (v != "/") throw EInvalidArgument("Invalid drive \"" + v + "\"");
  if (m_dirList) m_dirList->SetDirectory("/");
}

void TDriveComboBox::SetDirList(TDirectoryListBox* v) {
  detail::SetLink(*this, m_dirList, v);
}

void TDriveComboBox::Notification(TComponent* AComponent, TOperation Operation) {
  TComboBox::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == m_dirList) m_dirList = nullptr;
}

void TDriveComboBox::Click() {
  std::weak_ptr<void> alive = AliveToken();
  TComboBox::Click();
  // The token is tested first, because reading m_dirList after a handler freed the combo would
  // touch dead memory.
  if (alive.expired() || !m_dirList) return;
  // Choosing the drive again goes to its root.
  m_dirList->SetDirectory(Drive());
}

}  // namespace qk
