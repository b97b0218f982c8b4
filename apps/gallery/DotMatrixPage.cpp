// The dot-matrix page: TqkDotSegment in its three dot styles, TqkDotLabel,
// TqkDotClock, and TqkPeakOmeter bars that a TqkTimer animates when live.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Gallery.h"
#include "quorvelkit/Qseg.h"
#include "quorvelkit/Std2.h"

namespace gallery {

using namespace qk;

namespace {

// Sizes the cell before returning it, because the caller reads Width() to place the next one 4
// pixels further on.
TqkDotSegment* Cell(TWinControl* parent, TComponent* owner, int l, int t, char ch, int size,
                    qkDotStyle style, Tube tube) {
  auto* cell = Put<TqkDotSegment>(parent, owner, l, t, 23, 29);
  cell->SetSegSize(size);
  cell->SetStyle(style);
  cell->SetLitColor(tube.lit);
  cell->SetUnLitColor(tube.unlit);
  cell->SetChar(static_cast<std::uint8_t>(ch));
  return cell;
}

// L can be a label or a clock, as long as it has the setters called here; the caller sets text or
// time afterwards.
template <class L>
L* Row(TWinControl* parent, TComponent* owner, int l, int t, int chars, int size, qkDotStyle style,
       Tube tube) {
  auto* row = Put<L>(parent, owner, l, t, 23, 29);
  row->SetSize(size);
  row->SetElements(chars);
  row->SetStyle(style);
  row->SetLitColor(tube.lit);
  row->SetUnLitColor(tube.unlit);
  return row;
}

// A level that wanders like a music signal: a few slow sines per meter,
// different for each, so neighbouring meters do not move together.
int SignalLevel(int meter, int tick) {
  // Neighbouring meters are 1.7 apart in t and a tick adds 0.05. Meter 0 at tick 0 has t = 0, so v
  // = 0.5 + 0.15 * sin(0.4) = 0.558 and the level is 56.
  const double t = tick * 0.05 + meter * 1.7;
  // The swings add up to 0.28 + 0.15 + 0.07 = 0.5 around a middle of 0.5, so v stays within 0 to
  // 1; the clamp keeps the level in 0 to 100 if a factor is changed.
  const double v =
      0.5 + 0.28 * std::sin(t * 1.3) + 0.15 * std::sin(t * 3.1 + 0.4) + 0.07 * std::sin(t * 7.9);
  return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 100));
}

}  // namespace

std::unique_ptr<TForm> DotMatrixPage(const TPageContext& ctx) {
  auto form = NewPanelForm("DotMatrix", "Quorvelkit gallery: dot-matrix displays and peak meters",
                           200, 150, 680, 428);
  TForm* f = form.get();

  Heading(f, 12, 10, "TqkDotSegment: one 7 x 9 character, three dot styles");
  TPanel* cells = Bezel(f, 12, 30, 420, 64);
  const qkDotStyle styles[] = {qkdsDot, qkdsRect, qkdsRound};
  const char* styleNames[] = {"qkdsDot", "qkdsRect", "qkdsRound"};
  const Tube tubes[] = {kGreen, kAmber, kRed};
  for (int s = 0; s < 3; ++s) {
    // Groups start at 10, 146 and 282 inside the bezel. The bezel sits at 12 on the form, so the
    // captions, placed on the form, start at 22 + s * 136.
    int x = 10 + s * 136;
    for (char ch : {'Q', 'k', '7'}) {
      TqkDotSegment* cell = Cell(cells, f, x, 12, ch, 2, styles[s], tubes[s]);
      x += cell->Width() + 4;
    }
    Caption(f, 22 + s * 136, 98, styleNames[s]);
  }

  Heading(f, 12, 124, "TqkDotLabel: a caption on a row of cells");
  TPanel* labels = Bezel(f, 12, 144, 420, 124);
  auto* title = Row<TqkDotLabel>(labels, f, 10, 10, 11, 1, qkdsRound, kGreen);
  title->SetCaption("Quorvelland");
  auto* message = Row<TqkDotLabel>(labels, f, 10, 48, 16, 1, qkdsRect, kAmber);
  message->SetCaption("Dot matrix 7x9 !");
  auto* gap = Row<TqkDotLabel>(labels, f, 10, 86, 6, 1, qkdsDot, kCyan);
  gap->SetCaption("GAP ON");
  auto* nogap = Row<TqkDotLabel>(labels, f, 168, 86, 7, 1, qkdsDot, kCyan);
  nogap->SetGap(false);
  nogap->SetCaption("GAP OFF");
  Caption(f, 12, 272, "Round dots;  square dots;  small dots with and without the gap");

  Heading(f, 12, 300, "TqkDotClock: the time of day");
  TPanel* clocks = Bezel(f, 12, 320, 420, 64);
  auto* hm = Row<TqkDotClock>(clocks, f, 10, 12, 5, 1, qkdsRound, kGreen);
  auto* hms = Row<TqkDotClock>(clocks, f, 170, 12, 8, 1, qkdsRect, kRed);
  hms->SetSek(true);
  // A still page must not follow the real time: stop the timer, replace the time source, then call
  // TimerNu once by hand to show the fixed time. The time is copied so that the closure holds no
  // reference to ctx.
  if (!ctx.live) {
    for (TqkDotClock* clock : {hm, hms}) {
      clock->Timer()->SetEnabled(false);
      const TDateTime still = ctx.stillTime;
      clock->TimeSource = [still] { return still; };
      clock->TimerNu(clock);
    }
  }
  Caption(f, 12, 388, "Hours and minutes;  with seconds");

  // Peak meters: four vertical channels in each block style and two
  // horizontal bars, driven together by one thread timer.
  Heading(f, 448, 10, "TqkPeakOmeter: level meters");
  TPanel* meters = Bezel(f, 448, 30, 220, 354);
  // The position in this list is the meter number, 0 to 3 vertical and 4 and 5 horizontal;
  // SignalLevel and the still levels both go by it.
  std::vector<TqkPeakOmeter*> all;
  const qkDotStyle meterStyles[] = {qkdsRect, qkdsRect, qkdsRound, qkdsDot};
  for (int i = 0; i < 4; ++i) {
    auto* m = Put<TqkPeakOmeter>(meters, f, 14 + i * 50, 12, 28, 236);
    m->SetStyle(meterStyles[i]);
    m->SetNum(i == 1 ? 40 : 25);
    m->SetUseGap(i != 1);
    all.push_back(m);
  }
  for (int i = 0; i < 2; ++i) {
    auto* m = Put<TqkPeakOmeter>(meters, f, 14, 270 + i * 38, 190, 22);
    m->SetOrientation(qkpHorizontal);
    m->SetNum(30);
    m->SetStyle(i == 0 ? qkdsRect : qkdsRound);
    all.push_back(m);
  }
  Caption(f, 448, 388, "Vertical: rect, 40 bars without gap,");
  Caption(f, 448, 404, "round, dot;  horizontal: rect and round");

  if (ctx.live) {
    auto* timer = new TqkTimer(f);
    timer->SetInterval(40);
    // Held by pointer because a captured int would be read-only inside the lambda. The meter list
    // is captured by value, since the local vector ends with this function.
    auto tick = std::make_shared<int>(0);
    timer->SetOnTimer([all, tick](TObject*) {
      ++*tick;
      for (std::size_t i = 0; i < all.size(); ++i)
        all[i]->SetValue(SignalLevel(static_cast<int>(i), *tick));
    });
  } else {
    // Still levels that show all three colour zones.
    const int levels[] = {42, 68, 83, 96, 57, 92};
    // levels needs one entry per meter, six here; adding a meter means adding a level, or this
    // loop reads past the array.
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->SetValue(levels[i]);
  }
  return form;
}

}  // namespace gallery
