// FindForm and the dialog-unit conversions of unit Mystd.
#include <gtest/gtest.h>

#include "quorvelkit/Mystd.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/ExtCtrls.h"

namespace qk {
namespace {

TEST(FindFormTest, WalksTheOwnersFromTheDirectOne) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  auto* onPanel = new TButton(&form);
  onPanel->SetParent(panel);  // the parent does not matter, the owner does
  auto* owned = new TComponent(panel);
  EXPECT_EQ(FindForm(onPanel), &form);
  EXPECT_EQ(FindForm(owned), &form);
  // The component itself is not tested: a form finds its owner's form.
  TForm inner(&form);
  EXPECT_EQ(FindForm(&inner), &form);
}

TEST(FindFormTest, NoFormAmongTheOwnersRaisesNoForm) {
  TComponent module(nullptr);
  TComponent inModule(&module);
  TForm appForm(Application);
  for (TComponent* c : {static_cast<TComponent*>(&inModule), static_cast<TComponent*>(&module),
                        static_cast<TComponent*>(&appForm)}) {
    try {
      FindForm(c);
      ADD_FAILURE() << "no exception";
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.Message(), "NoForm");
    }
  }
}

// A platform with chosen dialog base units.
class UnitsPlatform : public TNullPlatform {
 public:
  explicit UnitsPlatform(std::uint32_t units) : m_units(units) {}
  std::uint32_t GetDialogBaseUnits() const override { return m_units; }
  std::uint32_t m_units;
};

TEST(DialogUnitsTest, ConvertWithTheBaseUnitsReadOnEveryCall) {
  UnitsPlatform p((16u << 16) | 8u);
  TPlatform* old = SetPlatform(&p);
  EXPECT_EQ(DlgUnitsToPixelsX(4), 8);
  EXPECT_EQ(DlgUnitsToPixelsY(8), 16);
  EXPECT_EQ(PixelsToDlgUnitsX(9), 4);  // truncated
  EXPECT_EQ(PixelsToDlgUnitsY(17), 8);
  EXPECT_EQ(DlgUnitsToPixelsX(65535), 131070);  // no 16-bit overflow
  p.m_units = (20u << 16) | 10u;  // read afresh
  EXPECT_EQ(DlgUnitsToPixelsX(4), 10);
  EXPECT_EQ(PixelsToDlgUnitsY(20), 8);
  // A platform that reports zero units does not divide by zero.
  p.m_units = 0;
  EXPECT_EQ(PixelsToDlgUnitsX(16), 8);
  EXPECT_EQ(PixelsToDlgUnitsY(16), 8);
  SetPlatform(old);
}

}  // namespace
}  // namespace qk
