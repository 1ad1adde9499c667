// Recorded drawing: what a recording holds, and replays that give the pixels of direct drawing. The
// picture helpers of every canvas test also compare each picture with a replay of the test's drawing.
#include "CanvasTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace qyx {
namespace {

/// Ends the recorder a test started with NewBitmap, so that each test records only its own drawing.
class TEndRecorderAfterTest : public testing::EmptyTestEventListener {
    // Resets the shared test recorder after every test so the next test starts with no recording.
    void OnTestEnd(const testing::TestInfo&) override { test::TestRecorder().reset(); }
};

const bool GListenerAdded = [] {
    // The listener is added once, while statics are set up; the listener list takes ownership of
    // the new object.
    testing::UnitTest::GetInstance()->listeners().Append(new TEndRecorderAfterTest);
    return true;
}();

using K = TCanvasCommandKind;

/// Draws one of everything on C: shapes with dashed and wide pens, XOR, clipping, text, a bitmap.
void DrawSampler(TCanvas* C, const TBitmap& Sprite) {
    C->GetPen()->SetStyle(psDash);
    C->MoveTo(1, 1);
    C->LineTo(30, 9);
    C->LineTo(12, 25); // the dash pattern continues across LineTo calls
    C->GetPen()->SetStyle(psSolid);
    C->GetPen()->SetWidth(3);
    C->GetBrush()->SetColor(clRed);
    C->Rectangle(20, 20, 34, 30);
    C->GetPen()->SetWidth(1);
    C->Ellipse(2, 30, 15, 39);
    C->Arc(30, 2, 44, 16, 44, 9, 30, 9);
    C->GetBrush()->SetStyle(bsDiagCross);
    C->GetBrush()->SetColor(clBlue);
    C->Pie(0, 0, 20, 20, 20, 0, 0, 0);
    const TPoint poly[] = {{40, 20}, {47, 38}, {33, 38}, {44, 26}};
    C->Polygon(poly);
    C->Polyline(poly);
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(clYellow);
    // The clip rectangle covers only the two text calls and is reset before the XOR drawing.
    C->SetClipRect(Rect(5, 5, 40, 35));
    C->GetFont()->SetColor(clGreen);
    C->GetFont()->SetStyle({fsBold});
    C->TextOut(6, 10, "Ag 42");
    C->TextRect(Rect(8, 24, 30, 33), 9, 23, "clipped text");
    C->ResetClipRect();
    C->GetPen()->SetMode(pmXor);
    C->GetPen()->SetColor(clWhite);
    C->MoveTo(0, 44);
    C->LineTo(48, 40);
    C->InvertRect(Rect(36, 0, 48, 6));
    C->FrameRect(Rect(1, 40, 10, 47));
    C->SetPixels(47, 47, clFuchsia);
    C->Draw(26, 38, &Sprite);
    C->StretchDraw(Rect(14, 40, 22, 48), &Sprite);
}

TEST(CanvasReplay, RecordingHoldsCommandsWithTheirState) {
    // A recorder starts recording when it is constructed and records every canvas drawn on while
    // it is active.
    TCanvasRecorder rec;
    TBitmap sprite(4, 3);
    sprite.GetCanvas()->GetBrush()->SetColor(clTeal);
    sprite.GetCanvas()->FillRect(Rect(0, 0, 2, 3));
    TBitmap b(48, 48);
    DrawSampler(b.GetCanvas(), sprite);

    const TCanvasRecording& r = rec.GetRecording();
    // One layer per surface, in first-drawn order: the sprite, then b.
    ASSERT_EQ(r.Layers.size(), 2u);
    const int layer = r.FindLayer(b.GetSurface());
    EXPECT_EQ(layer, 1);
    std::vector<K> kinds;
    for (const TCanvasCommand& c : r.Commands)
        if (c.Layer == layer) kinds.push_back(c.Kind);
    // Changing the pen, brush or font, MoveTo, and setting or resetting the clip add no command.
    // Each drawing call adds exactly one.
    EXPECT_EQ(kinds, (std::vector<K>{K::LineTo, K::LineTo, K::Rectangle, K::Ellipse, K::Arc, K::Pie,
                                     K::Polygon, K::Polyline, K::TextOut, K::TextRect, K::LineTo,
                                     K::InvertRect, K::FrameRect, K::SetPixel, K::Draw, K::StretchDraw}));
    // Command 0 is the sprite's FillRect, so index 2 is the second LineTo. It holds the pen
    // position where it starts and a nonzero dash phase carried over from the first segment.
    const TCanvasCommand& second = r.Commands[2];
    EXPECT_EQ(second.PenPos, Point(30, 9));
    EXPECT_EQ(second.Pen.Style, psDash);
    EXPECT_GT(second.StylePos, 0);
    const TCanvasCommand& rect = r.Commands[3];
    EXPECT_EQ(rect.Pen.Width, 3);
    EXPECT_EQ(rect.Brush.Color, clRed);
    // Index 9 is TextOut: FillRect, two LineTo calls, then the six shape commands come before it.
    const TCanvasCommand& text = r.Commands[9];
    EXPECT_EQ(text.Text, "Ag 42");
    ASSERT_TRUE(text.Font);
    EXPECT_EQ(text.Font->GetColor(), clGreen);
    EXPECT_TRUE(text.Clipping);
    EXPECT_EQ(text.ClipRect, Rect(5, 5, 40, 35));
    EXPECT_EQ(r.Commands[10].Font, text.Font) << "unchanged fonts are shared";
    // The bitmap is kept as it was drawn, not as it is later.
    const std::shared_ptr<const TBitmap> drawn = r.Commands.back().Bitmap;
    ASSERT_TRUE(drawn);
    // Repainting the sprite afterwards must not reach the captured bitmap; byte 0 of its surface
    // is still teal's blue.
    sprite.GetCanvas()->FillRect(Rect(0, 0, 4, 3));
    EXPECT_EQ(drawn->GetSurface().Bits[0], 0x80); // blue byte of teal
}

TEST(CanvasReplay, ReplayGivesTheDirectPixelsInEveryFormat) {
    for (const TPixelFormat f : {pf32bit, pf24bit, pf16bit, pf15bit, pf8bit, pf4bit, pf1bit}) {
        SCOPED_TRACE(static_cast<int>(f));
        TCanvasRecorder rec;
        TBitmap sprite(4, 3);
        sprite.GetCanvas()->GetBrush()->SetColor(clTeal);
        sprite.GetCanvas()->FillRect(Rect(0, 0, 2, 3));
        TBitmap b(48, 48, f);
        b.GetCanvas()->GetBrush()->SetColor(clSilver);
        // The silver background is drawn while recording too, so the replay must start from the
        // same pixels.
        b.GetCanvas()->FillRect(Rect(0, 0, 48, 48));
        DrawSampler(b.GetCanvas(), sprite);
        const auto replayed = rec.GetRecording().Replay();
        TBitmap& r = *replayed[static_cast<size_t>(rec.GetRecording().FindLayer(b.GetSurface()))];
        // Comparing the encoded files compares format, palette and every pixel at once.
        EXPECT_EQ(r.SaveToMemory(), b.SaveToMemory());
        EXPECT_EQ(rec.GetRecording().Layers.size(), 2u) << "the replay itself is not recorded";
    }
}

TEST(CanvasReplay, CopiesReferToTheSourceLayerAtTheTimeOfTheCopy) {
    TCanvasRecorder rec;
    TBitmap part(10, 10), whole(30, 10);
    part.GetCanvas()->GetBrush()->SetColor(clRed);
    part.GetCanvas()->Ellipse(0, 0, 10, 10);
    // The copy is recorded with the source layer's index.
    whole.GetCanvas()->CopyRect(Rect(0, 0, 10, 10), part.GetCanvas(), Rect(0, 0, 10, 10));
    // Part changes between the two copies, so a replay has to give each copy the source as it was
    // at that moment.
    part.GetCanvas()->GetBrush()->SetColor(clBlue);
    part.GetCanvas()->Rectangle(2, 2, 8, 8);
    whole.GetCanvas()->SetCopyMode(cmSrcInvert);
    // 10 source pixels stretched to 20, combined with cmSrcInvert.
    whole.GetCanvas()->CopyRect(Rect(10, 0, 30, 10), part.GetCanvas(), Rect(0, 0, 10, 10)); // stretched
    whole.GetCanvas()->SetCopyMode(cmSrcCopy);
    whole.GetCanvas()->CopyRect(Rect(1, 1, 9, 9), whole.GetCanvas(), Rect(12, 2, 20, 10)); // onto itself

    const TCanvasRecording& r = rec.GetRecording();
    const int wl = r.FindLayer(whole.GetSurface()), pl = r.FindLayer(part.GetSurface());
    ASSERT_GE(wl, 0);
    ASSERT_GE(pl, 0);
    for (const TCanvasCommand& c : r.Commands)
        if (c.Kind == K::CopyRect) {
            EXPECT_TRUE(c.SourceLayer == pl || c.SourceLayer == wl);
        }
    const auto replayed = r.Replay();
    EXPECT_EQ(replayed[static_cast<size_t>(wl)]->SaveToMemory(), whole.SaveToMemory());
    EXPECT_EQ(replayed[static_cast<size_t>(pl)]->SaveToMemory(), part.SaveToMemory());
}

TEST(CanvasReplay, RecordersNestAndStop) {
    TBitmap b(8, 8);
    auto outer = std::make_unique<TCanvasRecorder>();
    b.GetCanvas()->FillRect(Rect(0, 0, 2, 2));
    {
        TCanvasRecorder inner;
        EXPECT_EQ(TCanvasRecorder::Active(), &inner);
        b.GetCanvas()->Rectangle(1, 1, 5, 5);
        // Only the newest recorder receives commands, so the outer one misses this Rectangle and
        // ends with FillRect and LineTo.
        EXPECT_EQ(inner.GetRecording().Commands.size(), 1u);
        const TCanvasRecording taken = inner.TakeRecording();
        EXPECT_EQ(taken.Commands.size(), 1u);
        // TakeRecording moves the commands out and leaves the recorder empty.
        EXPECT_TRUE(inner.GetRecording().Commands.empty());
    }
    b.GetCanvas()->LineTo(7, 7);
    EXPECT_EQ(outer->GetRecording().Commands.size(), 2u);
    outer.reset();
    // With the outer recorder gone, Active goes back to whatever the shared test recorder holds.
    EXPECT_EQ(TCanvasRecorder::Active(), test::TestRecorder().get());
    // A recorder ended before a later one leaves the later one recording, and the chain intact.
    auto first = std::make_unique<TCanvasRecorder>();
    auto second = std::make_unique<TCanvasRecorder>();
    // Ending the older recorder first leaves the newer one active.
    first.reset();
    b.GetCanvas()->LineTo(0, 7);
    EXPECT_EQ(second->GetRecording().Commands.size(), 1u);
    second.reset();
    EXPECT_EQ(TCanvasRecorder::Active(), test::TestRecorder().get());
    // A canvas without a view draws nothing and records nothing.
    TCanvasRecorder last;
    TCanvas loose;
    loose.Rectangle(0, 0, 4, 4);
    EXPECT_TRUE(last.GetRecording().Commands.empty());
}

TEST(CanvasReplay, PixelReadsAreMarkersOfTheAreaRead) {
    TBitmap b(8, 8);
    TCanvasRecorder rec;
    TCanvas* c = b.GetCanvas();
    c->FillRect(Rect(0, 0, 8, 8));
    // A scan is one marker of its area; a write between reads starts the next.
    for (int y = 1; y < 3; ++y)
        for (int x = 2; x < 6; ++x) c->GetPixels(x, y);
    c->SetPixels(0, 0, clRed);
    (void)c->GetPixels(7, 7);
    const auto& cmds = rec.GetRecording().Commands;
    // FillRect, one read marker, SetPixel, and the 1 x 1 marker of the last read.
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[1].Kind, TCanvasCommandKind::ReadPixels);
    EXPECT_EQ(cmds[1].Rect, Rect(2, 1, 6, 3));
    EXPECT_EQ(cmds[3].Kind, TCanvasCommandKind::ReadPixels);
    EXPECT_EQ(cmds[3].Rect, Rect(7, 7, 8, 8));
    // Markers draw nothing when replayed.
    const auto layers = rec.GetRecording().Replay();
    // Layer 0 of the replay matches the direct pixels, so the read markers changed nothing.
    EXPECT_EQ(layers[0]->GetCanvas()->GetPixels(3, 2), c->GetPixels(3, 2));
    EXPECT_EQ(layers[0]->GetCanvas()->GetPixels(0, 0), clRed);
}

} // namespace
} // namespace qyx
