// The segment page: TqSegment digits in several sizes, colours and dots,
// TqSegmentLabel rows, and TqSegmentClock with and without seconds.
#include <cstdio>
#include <memory>

#include "Gallery.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/Timer.h"

#include "quorvelkit/Qseg.h"

namespace gallery {

using namespace qk;

namespace {

TqSegment* Digit(TWinControl* parent, TComponent* owner, int l, int t, qChar ch, int size,
                 Tube tube, qSegPunktur dots = spNone) {
  auto* d = Put<TqSegment>(parent, owner, l, t, 19, 29);
  d->SetSegSize(size);
  d->SetLitColor(tube.lit);
  d->SetUnLitColor(tube.unlit);
  d->SetChar(ch);
  d->SetPunktur(dots);
  return d;
}

template <class L>
L* Row(TWinControl* parent, TComponent* owner, int l, int t, int chars, int size, Tube tube) {
  auto* row = Put<L>(parent, owner, l, t, 19, 29);
  row->SetSize(size);
  row->SetElements(chars);
  row->SetLitColor(tube.lit);
  row->SetUnLitColor(tube.unlit);
  return row;
}

}  // namespace

std::unique_ptr<TForm> SegmentPage(const TPageContext& ctx) {
  auto form = NewPanelForm("Segments", "Quorvelkit gallery: segment displays", 160, 120, 640, 470);
  TForm* f = form.get();

  Heading(f, 12, 10, "TqSegment: one sixteen-segment digit");
  TPanel* digits = Bezel(f, 12, 30, 616, 112);
  // Sizes 1 to 3 of the same digit, then the two kinds of dot.
  Digit(digits, f, 10, 70, '8', 1, kGreen);
  Digit(digits, f, 36, 41, '8', 2, kGreen);
  Digit(digits, f, 82, 12, '8', 3, kGreen);
  Digit(digits, f, 150, 41, '8', 2, kGreen, spPunktum);
  Digit(digits, f, 196, 41, '8', 2, kGreen, spColon);
  // Letters and signs, in each colour.
  const Tube tubes[] = {kRed, kRed, kAmber, kAmber, kBlue, kBlue, kGreen, kGreen, kGreen};
  const char glyphs[] = "AKQ%+*Z?$";
  for (int i = 0; i < 9; ++i)
    Digit(digits, f, 254 + i * 40, 41, static_cast<qChar>(glyphs[i]), 2, tubes[i]);
  Caption(f, 12, 146,
          "Size 1, 2, 3;  point;  colon;  letters and signs in red, amber, blue, green");

  Heading(f, 12, 172, "TqSegmentLabel: a caption on a row of digits");
  TPanel* labels = Bezel(f, 12, 192, 616, 118);
  auto* name = Row<TqSegmentLabel>(labels, f, 10, 8, 10, 1, kGreen);
  name->SetCaption("QUORVELKIT");
  auto* reading = Row<TqSegmentLabel>(labels, f, 10, 46, 6, 2, kRed);
  reading->SetCaption("-12.750");  // the point folds onto the digit before it
  auto* word = Row<TqSegmentLabel>(labels, f, 250, 8, 8, 1, kAmber);
  word->SetCaption("LEVEL 42");
  auto* freq = Row<TqSegmentLabel>(labels, f, 250, 46, 9, 2, kBlue);
  freq->SetCaption(" 88.50 MHZ");
  if (ctx.live) {
    // A tuner sweeping the band and a level that counts, on the
    // message-loop timer, so the rows are seen changing their captions.
    auto* sweep = new TTimer(f);
    sweep->SetInterval(150);
    auto step = std::make_shared<int>(0);
    sweep->SetOnTimer([freq, word, step](TObject*) {
      ++*step;
      const int centiMHz = 8750 + (*step * 5) % 2050;  // 87.50 to 107.95
      char text[16];
      std::snprintf(text, sizeof text, "%3d.%02d MHZ", centiMHz / 100, centiMHz % 100);
      freq->SetCaption(text);
      std::snprintf(text, sizeof text, "LEVEL %2d", (*step / 4) % 100);
      word->SetCaption(text);
    });
  }
  Caption(f, 12, 314, "Ten digits;  six digits with a folded point;  amber and blue rows");

  Heading(f, 12, 340, "TqSegmentClock: the time of day");
  TPanel* clocks = Bezel(f, 12, 360, 616, 80);
  auto* hm = Row<TqSegmentClock>(clocks, f, 10, 10, 4, 2, kGreen);
  auto* hms = Row<TqSegmentClock>(clocks, f, 200, 10, 6, 2, kAmber);
  hms->SetSek(true);
  if (!ctx.live) {
    // A still image shows a fixed time, and no tick may change it.
    for (TqSegmentClock* clock : {hm, hms}) {
      clock->Timer()->SetEnabled(false);
      const TDateTime still = ctx.stillTime;
      clock->TimeSource = [still] { return still; };
      clock->TimerNu(clock);
    }
  }
  Caption(f, 12, 444, "Hours and minutes;  with seconds");
  return form;
}

}  // namespace gallery
