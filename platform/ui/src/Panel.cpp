// TPanel: the bevel frame, the caption and alignment of the children inside the frame.
#include <qyx/platform/ExtCtrls.h>

#include <qyx/platform/Bevel.h>

#include "StdDraw.h"

#include <algorithm>

namespace qyx {

// A new panel is 185 by 41 pixels in the button face colour. csAcceptsControls lets other controls
// be placed inside it. csOpaque matches Paint, which fills the whole client area before drawing
// the frame.
TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    SetControlStyle(GetControlStyle().Include(csAcceptsControls).Include(csOpaque));
}

TPanel::~TPanel() = default;

// The frame's thickness decides the rectangle that children align to. So a frame change must
// realign as well as repaint, or children would stay over the new bevel or leave a gap.
void TPanel::FrameChanged() {
    Invalidate();
    Realign();
}

void TPanel::SetBevelInner(TPanelBevel Value) {
    if (Value == FBevelInner) return;
    FBevelInner = Value;
    FrameChanged();
}

void TPanel::SetBevelOuter(TPanelBevel Value) {
    if (Value == FBevelOuter) return;
    FBevelOuter = Value;
    FrameChanged();
}

// The bevel width never drops below 1, so SetBevelWidth(0) stores 1. Setting the value already
// held does nothing.
void TPanel::SetBevelWidth(int Value) {
    Value = std::max(1, Value);
    if (Value == FBevelWidth) return;
    FBevelWidth = Value;
    FrameChanged();
}

void TPanel::SetBorderWidth(int Value) {
    Value = std::max(0, Value);
    if (Value == FBorderWidth) return;
    FBorderWidth = Value;
    FrameChanged();
}

// Alignment only moves the caption, so a repaint is enough and children are not realigned.
void TPanel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}

TRect TPanel::GetInnerRect() const {
    // n adds up the parts of the frame that are present. For example, a raised outer bevel of
    // width 2, border 3 and no inner bevel give n = 5, so a 185x41 client yields {5, 5, 180, 36}.
    const int n = (FBevelOuter != bvNone ? FBevelWidth : 0) + FBorderWidth + (FBevelInner != bvNone ? FBevelWidth : 0);
    const TRect c = GetClientRect();
    // The max keeps Right and Bottom from crossing Left and Top, so a panel smaller than its frame
    // gives an empty rectangle rather than an inverted one.
    return {c.Left + n, c.Top + n, std::max(c.Left + n, c.Right - n), std::max(c.Top + n, c.Bottom - n)};
}

void TPanel::AlignControls(TControl* AControl, TRect& Rect) {
    // The incoming rectangle is replaced, so children align inside the frame instead of over it.
    Rect = GetInnerRect();
    TCustomControl::AlignControls(AControl, Rect);
}

void TPanel::Paint() {
    const int w = GetClientWidth(), h = GetClientHeight();
    // The picture is built in an off-screen bitmap and copied in one Draw. An empty client area is
    // skipped before any bitmap is made.
    if (w <= 0 || h <= 0) return;
    TBitmap frame(w, h);
    TCanvas* c = frame.GetCanvas();
    TRect r = GetClientRect();
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(r);
    const auto bevel = [&](TPanelBevel B) {
        switch (B) {
        case bvRaised: Frame3D(c, r, clBtnHighlight, clBtnShadow, FBevelWidth); break;
        case bvLowered: Frame3D(c, r, clBtnShadow, clBtnHighlight, FBevelWidth); break;
        // bvSpace draws both sides in the panel colour, so it takes up room without showing a
        // line.
        case bvSpace: Frame3D(c, r, GetColor(), GetColor(), FBevelWidth); break;
        case bvNone: break;
        }
    };
    // The outer bevel, then the border, then the inner bevel each get r, in the same order that
    // GetInnerRect adds their widths. The caption is then laid out in r as it stands afterwards.
    bevel(FBevelOuter);
    Frame3D(c, r, GetColor(), GetColor(), FBorderWidth);
    bevel(FBevelInner);
    const std::string& text = GetCaption();
    if (!text.empty() && !r.IsEmpty()) {
        c->SetFont(GetFont());
        const TSize t = c->TextExtent(text);
        // Any alignment other than left or centre is right-justified. For centre, with r.Left 5,
        // width 175 and text 60 wide, x = 5 + 115 / 2 = 62.
        const int x = FAlignment == taLeftJustify ? r.Left
                      : FAlignment == taCenter    ? r.Left + (r.Width() - t.cx) / 2
                                                  : r.Right - t.cx;
        // Clipping to r keeps a caption that is too wide from painting over the frame.
        c->SetClipRect(r);
        DrawStateText(c, x, r.Top + (r.Height() - t.cy) / 2, text, GetFont()->GetColor(), GetEnabled());
    }
    GetCanvas()->Draw(0, 0, &frame);
}

} // namespace qyx
