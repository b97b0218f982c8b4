// The file-system lists, linked as the classic ones are: a drive combo box
// drives a directory list box, which drives a file list box and a label
// that shows the directory; the file list shows its choice in an edit.
//
// This platform has one root, "/": the drive combo box lists it alone.
// Hidden entries are those whose names start with a dot; read-only files
// are those the user may not write. Listing never follows the tree down
// and keeps at most kMaxFileEntries entries, so a huge directory costs
// bounded memory. The process's current directory is never changed.
#pragma once

#include "quorvelkit/controls/ComboBox.h"

namespace qk {

inline constexpr int kMaxFileEntries = 100000;

enum TFileAttr { ftReadOnly, ftHidden, ftSystem, ftVolumeID, ftDirectory, ftArchive, ftNormal };
using TFileType = TSet<TFileAttr>;
const TTypeInfo* FileTypeType();

// Whether a file name matches a mask: '*' any run, '?' one character,
// several masks separated by ';', letters compared ignoring ASCII case.
bool MatchesMask(std::string_view name, std::string_view mask);

class TFileListBox;

// The files of Directory that match Mask and FileType, sorted by name
// (with ftDirectory, the subdirectories too, as "[name]"). The selected
// file is FileName; FileEdit, when set, shows it (or the mask).
class TFileListBox : public TCustomListBox {
  QK_CLASS(TFileListBox, TCustomListBox)
  explicit TFileListBox(TComponent* AOwner);
  static void Publish(TPublisher<TFileListBox>& p);

  const std::string& Directory() const { return m_directory; }
  // Raises EInvalidArgument when the path is not a directory that can be read.
  void SetDirectory(const std::string& v);
  const std::string& Mask() const { return m_mask; }
  void SetMask(const std::string& v);
  TFileType FileType() const { return m_fileType; }
  void SetFileType(TFileType v);
  bool ShowGlyphs() const { return m_showGlyphs; }
  void SetShowGlyphs(bool v);
  TEdit* FileEdit() const { return m_fileEdit; }
  void SetFileEdit(TEdit* v);
  // The selected file's full path ("" when none).
  std::string FileName() const;
  // Reads the directory again (the class library's Update; here Update
  // keeps its meaning of painting now).
  void ReadDirectory();

  TNotifyEvent OnChange;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void Click() override;
  void DrawItem(TCanvas& c, int Index, TRect Rect, bool Selected) override;
  virtual void Change();

 private:
  void ReadFileNames();
  void UpdateFileEdit();
  std::string m_directory;
  std::string m_mask = "*.*";
  TFileType m_fileType{ftNormal};
  bool m_showGlyphs = false;
  TEdit* m_fileEdit = nullptr;
  std::vector<bool> m_isDir;  // per line, for the glyphs
};

// The path from the root down to Directory, one line per level, and the
// subdirectories of Directory below it. A double click (or Enter) on a line
// opens that directory.
class TDirectoryListBox : public TCustomListBox {
  QK_CLASS(TDirectoryListBox, TCustomListBox)
  explicit TDirectoryListBox(TComponent* AOwner);
  static void Publish(TPublisher<TDirectoryListBox>& p);

  const std::string& Directory() const { return m_directory; }
  // Raises EInvalidArgument when the path is not a directory that can be read.
  void SetDirectory(const std::string& v);
  TFileListBox* FileList() const { return m_fileList; }
  void SetFileList(TFileListBox* v);
  TLabel* DirLabel() const { return m_dirLabel; }
  void SetDirLabel(TLabel* v);
  // The full path a line stands for.
  std::string GetItemPath(int Index) const;
  // Reads the directory again (the class library's Update; here Update
  // keeps its meaning of painting now).
  void ReadDirectory();

  TNotifyEvent OnChange;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void DblClick() override;
  void KeyPress(char& Key) override;
  void DrawItem(TCanvas& c, int Index, TRect Rect, bool Selected) override;
  virtual void Change();

 private:
  void ReadDirectoryNames();
  void UpdateLinks();
  std::string m_directory;
  std::vector<std::string> m_paths;  // per line
  std::vector<int> m_levels;         // per line: the indent
  int m_pathLines = 0;               // lines of the path (the rest are subdirectories)
  TFileListBox* m_fileList = nullptr;
  TLabel* m_dirLabel = nullptr;
};

// The drives of the system (here the one root); choosing one sends its
// root to DirList.
class TDriveComboBox : public TComboBox {
  QK_CLASS(TDriveComboBox, TComboBox)
  explicit TDriveComboBox(TComponent* AOwner);
  static void Publish(TPublisher<TDriveComboBox>& p);

  std::string Drive() const { return "/"; }
  void SetDrive(const std::string& v);
  TDirectoryListBox* DirList() const { return m_dirList; }
  void SetDirList(TDirectoryListBox* v);

  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void Click() override;

 private:
  TDirectoryListBox* m_dirList = nullptr;
};

}  // namespace qk
