// Pictures of controls without a test driver: a hidden form with windowed and graphic children,
// parentless and embedded graphic controls, and the picture written to a file.
#include <gtest/gtest.h>

#include <qyx/platform/ControlPicture.h>
#include <qyx/platform/Exceptions.h>
#include <qyx/platform/Forms.h>

#include <filesystem>
#include <memory>

using namespace qyx;

namespace {

class TFill : public TCustomControl {
public:
    TFill(TComponent* AOwner, TColor AFill) : TCustomControl(AOwner), Fill(AFill) {}
    void Paint() override {
        GetCanvas()->GetBrush()->SetColor(Fill);
        GetCanvas()->FillRect(GetClientRect());
        GetCanvas()->GetPixels(0, 0); // reading is harmless
    }
    TColor Fill;
};

class TSpot : public TGraphicControl {
public:
    TSpot(TComponent* AOwner, TColor AFill) : TGraphicControl(AOwner), Fill(AFill) {}
    void Paint() override {
        GetCanvas()->GetBrush()->SetColor(Fill);
        GetCanvas()->FillRect({0, 0, GetWidth(), GetHeight()});
    }
    TColor Fill;
};

} // namespace

TEST(ControlPicture, PaintsAHiddenFormWithItsChildren) {
    TForm form(nullptr); // never shown: nothing has painted it
    form.SetClientWidth(120);
    form.SetClientHeight(80);
    form.SetColor(clYellow);
    auto* panel = new TFill(&form, clNavy);
    panel->SetParent(&form);
    panel->SetBounds(60, 10, 50, 40);
    auto* spot = new TSpot(&form, clRed);
    spot->SetParent(&form);
    spot->SetBounds(10, 50, 20, 20);
    auto* inner = new TSpot(&form, clLime); // a graphic control on the windowed child
    inner->SetParent(panel);
    inner->SetBounds(5, 5, 10, 10);

    TBitmap picture;
    PaintControlTo(&form, &picture);
    ASSERT_EQ(picture.GetWidth(), 120);
    ASSERT_EQ(picture.GetHeight(), 80);
    const struct {
        int X, Y;
        TColor Colour;
    } expected[] = {{2, 2, clYellow}, {60, 10, clNavy},  {109, 49, clNavy}, {110, 50, clYellow},
                    {65, 15, clLime}, {74, 24, clLime},  {75, 25, clNavy},  {10, 50, clRed},
                    {29, 69, clRed},  {30, 70, clYellow}};
    for (const auto& e : expected) {
        SCOPED_TRACE(testing::Message() << e.X << "," << e.Y);
        EXPECT_EQ(picture.GetCanvas()->GetPixels(e.X, e.Y), e.Colour);
    }

    // A changed property shows in the next picture without any loop running.
    panel->Fill = clTeal;
    PaintControlTo(&form, &picture);
    EXPECT_EQ(picture.GetCanvas()->GetPixels(100, 40), clTeal);

    // A windowed child alone, and a graphic child alone (its area of its parent's surface).
    PaintControlTo(panel, &picture);
    EXPECT_EQ(picture.GetWidth(), 50);
    EXPECT_EQ(picture.GetCanvas()->GetPixels(0, 0), clTeal);
    EXPECT_EQ(picture.GetCanvas()->GetPixels(5, 5), clLime);
    PaintControlTo(inner, &picture);
    EXPECT_EQ(picture.GetWidth(), 10);
    EXPECT_EQ(picture.GetCanvas()->GetPixels(9, 9), clLime);
}

TEST(ControlPicture, PaintsAParentlessGraphicControl) {
    TSpot spot(nullptr, clMaroon);
    spot.SetBounds(0, 0, 30, 12);
    spot.SetVisible(false);
    TBitmap picture;
    PaintControlTo(&spot, &picture);
    EXPECT_EQ(picture.GetWidth(), 30);
    EXPECT_EQ(picture.GetHeight(), 12);
    EXPECT_EQ(picture.GetCanvas()->GetPixels(29, 11), clMaroon);

    // Nothing to paint or nowhere to paint: no crash, nothing changes.
    PaintControlTo(nullptr, &picture);
    PaintControlTo(&spot, nullptr);
    EXPECT_EQ(picture.GetWidth(), 30);
    spot.SetBounds(0, 0, 0, 0);
    PaintControlTo(&spot, &picture);
    EXPECT_EQ(picture.GetWidth(), 0);
}

TEST(ControlPicture, SavesThePictureAsAFile) {
    const auto dir = std::filesystem::temp_directory_path() / "qyx_control_picture";
    std::filesystem::create_directories(dir);
    TFill panel(nullptr, clPurple);
    panel.SetBounds(0, 0, 16, 9);
    for (const char* name : {"panel.png", "panel.bmp"}) {
        SCOPED_TRACE(name);
        const std::string file = (dir / name).string();
        SaveControlPicture(&panel, file);
        TBitmap back;
        back.LoadFromFile(file);
        EXPECT_EQ(back.GetWidth(), 16);
        EXPECT_EQ(back.GetHeight(), 9);
        EXPECT_EQ(back.GetCanvas()->GetPixels(15, 8), clPurple);
    }
    EXPECT_THROW(SaveControlPicture(&panel, (dir / "no-such-folder" / "x.png").string()), EFCreateError);
    EXPECT_THROW(SaveControlPicture(nullptr, (dir / "x.png").string()), EInvalidArgument);
    std::filesystem::remove_all(dir);
}
