// Recording a control tree's painting: windowed children are composed by copies from their own
// surfaces, and replaying the recording gives the control's picture.
#include <gtest/gtest.h>

#include <qyx/platform/CanvasRecording.h>
#include <qyx/platform/ControlPicture.h>
#include <qyx/platform/Forms.h>

#include <algorithm>

using namespace qyx;

namespace {

// A windowed child that fills itself navy and draws white text and a yellow ellipse, so its own
// layer holds a text command the test can look for.
class TLabelled : public TCustomControl {
public:
    explicit TLabelled(TComponent* AOwner) : TCustomControl(AOwner) {}
    void Paint() override {
        TCanvas* c = GetCanvas();
        c->GetBrush()->SetColor(clNavy);
        c->FillRect(GetClientRect());
        c->GetFont()->SetColor(clWhite);
        c->GetBrush()->SetStyle(bsClear);
        c->TextOut(4, 4, "pH 7.4");
        c->GetPen()->SetColor(clYellow);
        c->GetPen()->SetWidth(2);
        c->Ellipse(10, 20, 40, 38);
    }
};

// A graphic control drawing two red diagonals; it has no surface of its own, so it paints on its
// parent's.
class TCross : public TGraphicControl {
public:
    explicit TCross(TComponent* AOwner) : TGraphicControl(AOwner) {}
    void Paint() override {
        GetCanvas()->GetPen()->SetColor(clRed);
        GetCanvas()->MoveTo(0, 0);
        GetCanvas()->LineTo(GetWidth(), GetHeight());
        GetCanvas()->MoveTo(GetWidth() - 1, 0);
        GetCanvas()->LineTo(-1, GetHeight());
    }
};

} // namespace

TEST(ControlRecord, ReplayOfAFormWithChildrenGivesItsPicture) {
    TForm form(nullptr);
    form.SetClientWidth(120);
    form.SetClientHeight(80);
    form.SetColor(clYellow);
    auto* panel = new TLabelled(&form);
    panel->SetParent(&form);
    panel->SetBounds(60, 10, 50, 40);
    auto* cross = new TCross(&form);
    cross->SetParent(&form);
    cross->SetBounds(10, 50, 20, 20);
    auto* inner = new TCross(&form);
    inner->SetParent(panel);
    inner->SetBounds(30, 2, 12, 12);

    TBitmap picture;
    // Created before PaintControlTo so that all of the picture's painting happens while it
    // records.
    TCanvasRecorder rec;
    PaintControlTo(&form, &picture);
    const TCanvasRecording& r = rec.GetRecording();
    // A negative result means the picture's surface never appeared in the recording.
    const int layer = r.FindLayer(picture.GetSurface());
    ASSERT_GE(layer, 0);
    // Replay yields one result per layer in layer order, so the layer index picks the picture's
    // replay; comparing saved bytes checks every pixel at once.
    EXPECT_EQ(r.Replay()[static_cast<size_t>(layer)]->SaveToMemory(), picture.SaveToMemory());

    // The panel reaches the picture as a copy from the layer holding its own drawing and its text.
    const auto copy = std::find_if(r.Commands.begin(), r.Commands.end(), [&](const TCanvasCommand& c) {
        // The panel sits at left 60 in the form, so a copy into the picture's layer with that left
        // edge is the one that places the panel.
        return c.Layer == layer && c.Kind == TCanvasCommandKind::CopyRect && c.Rect.Left == 60;
    });
    ASSERT_NE(copy, r.Commands.end());
    // Only commands before the copy count: the text must already be in the source layer when it is
    // copied.
    EXPECT_TRUE(std::any_of(r.Commands.begin(), copy, [&](const TCanvasCommand& c) {
        return c.Layer == copy->SourceLayer && c.Kind == TCanvasCommandKind::TextOut && c.Text == "pH 7.4";
    }));
}
