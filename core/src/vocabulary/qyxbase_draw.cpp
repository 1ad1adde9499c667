// QYX_qyxbase: frames, rectangle outlines and the printing of a bitmap.
#include <qyx/QYX_qyxbase.h>
#include <qyx/qyxbase/FrameRings.h>

#include <qyx/platform/Bitmap.h>
#include <qyx/platform/Canvas.h>
#include <qyx/platform/Printer.h>
#include <qyx/platform/ScopeGuard.h>

namespace qyx {

void DrawFrame(TCanvas* Canvas, TFrameStyle FrameStyle, int Left, int Top, int Right, int Bottom,
               TColor HiliteColor, TColor LightColor, TColor ShadowColor, TColor DarkColor,
               TColor FrameColor) {
    if (Canvas == nullptr) return;
    if (FrameStyle == fsSimple) {
        Canvas->GetPen()->SetColor(FrameColor);
        DrawRectangle(Canvas, Left, Top, Right, Bottom);
        return;
    }
    const TFrameRings rings =
        FrameRings(FrameStyle, flClassic, {HiliteColor, LightColor, ShadowColor, DarkColor});
    TRect r{Left, Top, Right + 1, Bottom + 1};
    DrawBevelRings(Canvas, r, rings.Rings());
    if (rings.Count > 0) Canvas->GetPen()->SetColor(rings.Ring[rings.Count - 1].BottomRight);
}

void DrawRectangle(TCanvas* Canvas, int X1, int Y1, int X2, int Y2) {
    if (Canvas == nullptr) return;
    Canvas->MoveTo(X1, Y1);
    Canvas->LineTo(X1, Y2);
    Canvas->LineTo(X2, Y2);
    Canvas->LineTo(X2, Y1);
    Canvas->LineTo(X1, Y1);
}

void PrintBitmap(TBitmap* Bitmap, int X, int Y) {
    TPrinter* printer = Printer();
    if (!printer->GetPrinterInstalled()) throw EPrinter("There is no default printer currently selected");
    // Outside a document the page would silently drop the picture.
    if (!printer->GetPrinting()) throw EPrinter("Printer is not currently printing");
    if (Bitmap == nullptr || Bitmap->GetEmpty()) return;

    // One printer dot per pixel, the whole bitmap, source copy; the canvas's copy mode is restored.
    TCanvas* canvas = printer->GetCanvas();
    const TCopyMode saved = canvas->GetCopyMode();
    canvas->SetCopyMode(cmSrcCopy);
    const TScopeExit restore([canvas, saved] { canvas->SetCopyMode(saved); });
    const int w = Bitmap->GetWidth(), h = Bitmap->GetHeight();
    canvas->CopyRect(Bounds(X, Y, w, h), Bitmap->GetCanvas(), Rect(0, 0, w, h));
}

} // namespace qyx
