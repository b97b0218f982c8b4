// TGraphic: the common interface of pictures that a canvas can draw and a
// stream can hold (TBitmap, TIcon). A graphic streams in form files as
// its "Data" property.
#pragma once

#include <string>

#include "quorvelkit/classes/Events.h"
#include "quorvelkit/classes/Persistent.h"
#include "quorvelkit/rtl/Streams.h"
#include "quorvelkit/rtl/Types.h"

namespace qk {

class TCanvas;

class TGraphic : public TPersistent {
  QK_CLASS(TGraphic, TPersistent)

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int v) = 0;
  virtual void SetHeight(int v) = 0;
  // Draws the whole graphic stretched into r (called by TCanvas::Draw and StretchDraw).
  virtual void Draw(TCanvas& canvas, const TRect& r) = 0;

  // Reading raises EInvalidGraphic or EReadError on malformed data and
  // leaves the graphic unchanged.
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) = 0;
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);

  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool v);
  bool Modified() const { return m_modified; }
  void SetModified(bool v) { m_modified = v; }

  TNotifyEvent OnChange;

  void DefineProperties(TFiler& Filer) override;

 protected:
  virtual void Changed();
  // The "Data" property: by default the stream format itself.
  virtual void ReadData(TStream& stream) { LoadFromStream(stream); }
  virtual void WriteData(TStream& stream) { SaveToStream(stream); }
  friend class TPicture;

 private:
  bool m_transparent = false;
  bool m_modified = false;
};

}  // namespace qk
