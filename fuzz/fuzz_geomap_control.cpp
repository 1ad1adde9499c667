// The map control on arbitrary input: a picture file (BMP, PNG or JPEG bytes) loaded as the map
// image, then a sequence of view changes, landmark edits and mouse events in every mouse mode,
// including rectangle queries. Only the documented errors may come out (the pixel limit, unreadable
// pictures, a rectangle query waiting for input that never comes); the view stays usable.
//
// Input: 2 bytes little-endian picture length L, L picture bytes, then steps of 4 bytes
// (operation, x, y, extra).
#include <qyx/QYX_geomap.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/TestDriver.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

using namespace qyx;

namespace {

void Check(bool Ok) {
    if (!Ok) std::abort();
}

const TMouseActMode Modes[] = {maNone, maPan, maPanHoriz, maPanVert, maRubberBand, maZoomWind, maZoomDrag};

void Step(TTestDriver& D, TGeoMap* M, uint8_t Op, int X, int Y, uint8_t Extra) {
    const TMouseButton Button = static_cast<TMouseButton>(Extra % 3);
    const TShiftState Shift = Extra & 0x80 ? TShiftState{ssCtrl} : TShiftState{};
    switch (Op % 16) {
    case 0: D.MouseDown(M, X, Y, Button, Shift); break;
    case 1: D.MouseUp(M, X, Y, Button, Shift); break;
    case 2:
    case 3: D.MouseMove(M, X, Y, Shift); break;
    case 4: M->SetMouseAction(Modes[Extra % std::size(Modes)]); break;
    case 5: M->SetMagnification(std::ldexp(1.0 + Extra / 64.0, X % 12 - 6)); break;
    case 6: M->SetTopLeft({X * 4, Y * 4}); break;
    case 7: M->ZoomHistory(-(Extra % 18)); break;
    case 8: M->AddLandMark(Y * 0.7, X * 0.9, 0, TLandMarkElement(Extra % 9), Extra, "fz", 0, 0, 0xFF, 0xFF00, Extra % 40 - 5, Extra & 1, X, Y); break;
    case 9: M->RemoveLandMark(Y * 0.7, X * 0.9, Extra - 2, Extra / 10.0); break;
    case 10: M->SetAntiAlias(Extra & 1); M->SetCacheMagLimit(Extra / 200.0); break;
    case 11: M->SetConfinePanToMapImage(Extra & 1); break;
    case 12: M->BringLocationToCenter(Y * 0.7, X * 0.9); break;
    case 13: {
        // A rectangle query answered by posted input (or left waiting: then the loop reports it).
        if (Extra & 1) D.PostMouseDown(M, X, Y, Button);
        if (Extra & 2) D.PostMouseMove(M, Y, X);
        if (Extra & 4) D.PostMouseUp(M, Y, X, Button);
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        try {
            if (M->MouseBox(x1, y1, x2, y2)) Check(x1 <= x2 && y1 <= y2);
        } catch (const EInvalidOperation&) {
        }
        Check(M->GetMouseBoxState() == msNormal);
        break;
    }
    case 14: M->SetHighLM(Extra % 8); M->SetShowGraticule(TShowGrat(Extra % 4)); break;
    case 15: {
        TBitmap B(0, 0, pf24bit);
        M->CopyToBMP(&B, {X % 7, Y % 7}, (Extra + 1) / 64.0, X, Y, X + Extra, Y + Extra / 2);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 2) return 0;
    size_t L = Data[0] | (Data[1] << 8);
    if (L > Size - 2) L = Size - 2;
    static const std::string Path = "/tmp/fuzz_geomap_control_" + std::to_string(getpid()) + ".img";
    if (FILE* f = std::fopen(Path.c_str(), "wb")) {
        std::fwrite(Data + 2, 1, L, f);
        std::fclose(f);
    } else {
        return 0;
    }

    TTestDriver D;
    TForm Form(nullptr);
    Form.SetBorderStyle(bsNone);
    Form.SetBounds(0, 0, 160, 120);
    auto* M = new TGeoMap(&Form);
    M->SetParent(&Form);
    M->SetBounds(0, 0, 120, 90);
    Form.Show();
    try {
        M->SetMapImgName(Path);
    } catch (const EQYXGeoMapError&) {
    } catch (const EInvalidGraphic&) {
    } catch (const EOutOfMemory&) {
    }
    if (M->GetMapImgName().empty()) {
        TBitmap B(90, 60, pf24bit);
        M->SetMapBitMap(&B);
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) M->AddCalibPoint(60 - 10.0 * i, 10.0 * j, M->GetW() * j / 2, M->GetH() * i / 2);

    for (size_t p = 2 + L; p + 4 <= Size; p += 4) {
        const int X = static_cast<int8_t>(Data[p + 1]) * 2, Y = static_cast<int8_t>(Data[p + 2]) * 2;
        Step(D, M, Data[p], X, Y, Data[p + 3]);
        Check(M->GetMagnification() > 0);
    }
    D.ProcessMessages();
    return 0;
}
