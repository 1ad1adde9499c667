// Monkey test: each visual control, on a form, receives a seeded sequence of random mouse, keyboard,
// wheel, timer and resize events and random property writes through the test driver. After every
// step: no exception outside the library's error family reached the application's handler, and the
// control still paints. The number of steps comes from QYX_MONKEY_EVENTS (default 2000).
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <qyx/QYX_ChemGrph.h>
#include <qyx/QYX_Colsel.h>
#include <qyx/QYX_Meter.h>
#include <qyx/QYX_NumIO.h>
#include <qyx/QYX_NumLab.h>
#include <qyx/QYX_ProgBar.h>
#include <qyx/QYX_RasterLab.h>
#include <qyx/QYX_Thumbnails.h>
#include <qyx/QYX_geoatlas.h>
#include <qyx/QYX_geomap.h>
#include <qyx/QYX_gradfl.h>
#include <qyx/QYX_marksel.h>
#include <qyx/QYX_ntabed.h>
#include <qyx/QYX_qyxbase.h>
#include <qyx/QYX_replist.h>
#include <qyx/platform/Graphics.h>
#include <qyx/platform/Menus.h>
#include <qyx/platform/Application.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/Messages.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

// Reads the step count from QYX_MONKEY_EVENTS; an unset variable, text that atoi cannot read
// (giving 0) or any value of 0 or less falls back to 2000. For example, "abc" and "-5" both give
// 2000.
int EventCount() {
    const char* v = std::getenv("QYX_MONKEY_EVENTS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 2000;
}

using TRng = std::mt19937;
using TWrite = std::function<void(TRng&)>;

// Picks an int. On about one draw in three it takes a value from the edge list, which runs from
// INT_MIN to INT_MAX. Otherwise it is uniform in [-100, 300], because R() % 401 gives 0..400 and
// 100 is then taken off. Every call uses up two engine draws, so results depend on the order of
// calls.
int AnyInt(TRng& R) {
    static const int edges[] = {
        0, 1, -1, 2, 3, 7, 10, 16, 100, 255, 256, 1000, -1000, 32767, 65536, 2147483647, -2147483647 - 1};
    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in int.
    if (R() % 3 == 0) return edges[R() % std::size(edges)];
    return static_cast<int>(R() % 401) - 100;
}

// Picks a double. About one draw in three takes an edge value (negative zero, a denormal-range
// tiny value, near-overflow magnitudes). Otherwise it is (0..20000 − 10000) / 7, so in about
// [-1428.57, 1428.57] in steps of 1/7, which are mostly non-integers.
double AnyReal(TRng& R) {
    static const double edges[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1e-300, 1e300, -1e300, 1.7e308, 123456789.0};
    if (R() % 3 == 0) return edges[R() % std::size(edges)];
    return (static_cast<double>(R() % 20001) - 10000.0) / 7.0;
}

// One draw in four gives 0x80000000 plus 0..29, a value with the high bit set rather than a plain
// RGB triple. Otherwise it gives any 24-bit RGB value taken from the low bits of a draw.
TColor AnyColor(TRng& R) {
    return R() % 4 == 0 ? static_cast<TColor>(0x80000000u + R() % 30) : static_cast<TColor>(R() & 0xFFFFFF);
}

// Chooses one of eight fixed strings: the empty string, blanks, markup characters, bytes outside
// ASCII, a partial number and an over-long digit string.
std::string AnyText(TRng& R) {
    static const char* texts[] = {"", "abc", "1.5e3", "-", "\xE4\xF6\xFC", "x<y>&\"", "   ", "9999999999999"};
    return texts[R() % std::size(texts)];
}

// Casts R() % Count to the enum. The caller passes the number of values it wants covered; Count 6
// yields 0..5. Count must be positive.
template <class E> E AnyEnum(TRng& R, int Count) {
    return static_cast<E>(R() % static_cast<unsigned>(Count));
}

/// Answers every popup menu at once with a random item (enabled or not, at any depth) or a cancel,
/// so that menus opened by random right clicks do not wait for input and their actions run too.
class TRandomMenuAnswers : public TPopupMenuService {
public:
    // Starts at the menu's root item and keeps descending into a random child while the current
    // item has children and a three-in-four draw allows it. The position arguments are ignored.
    TMenuItem* TrackPopupMenu(TPopupMenu* Menu, int, int) override {
        TMenuItem* item = Menu != nullptr ? Menu->GetItems() : nullptr;
        while (item != nullptr && item->GetCount() > 0 && R() % 4 != 0)
            item = item->GetItems(static_cast<int>(R() % static_cast<unsigned>(item->GetCount())));
        // A null Menu leaves item null, so the first test returns before Menu->GetItems() is
        // reached. Staying on the root, or a one-in-five draw, answers with a cancel.
        if (item == nullptr || item == Menu->GetItems() || R() % 5 == 0) return nullptr;
        // Only an item that is both enabled and visible is returned; any other choice is a cancel.
        return item->GetEnabled() && item->GetVisible() ? item : nullptr;
    }

private:
    // The fixed seed 7 is separate from the monkey seeds. SetUp installs a fresh instance per
    // test, so each test sees the same answer sequence for the same menu calls.
    TRng R{7};
};

/// Runs the monkey on Control (already on Form) with the given property writers.
class TMonkey {
public:
    // Keeps references to the driver and the form, and the control as a plain pointer it does not
    // delete. The writers are moved in.
    TMonkey(TTestDriver& Driver, TForm& Form, TControl* Control, std::vector<TWrite> Writes)
        : D(Driver), F(Form), C(Control), W(std::move(Writes)) {}

    // The engine is seeded per run, so a failure can be replayed from the seed printed with it.
    void Run(int Steps, unsigned Seed) {
        TRng r(Seed);
        // Only exceptions outside the EQYXError family are recorded. The library's own errors that
        // reach the application's handler are accepted.
        Application()->OnException = [this](TObject*, Exception* E) {
            if (dynamic_cast<EQYXError*>(E) == nullptr) Faults.push_back(E->Message());
        };
        // The loop ends at the first recorded message, so each run reports at most one failure,
        // with its step index and seed.
        for (int i = 0; i < Steps && Faults.empty(); ++i) {
            Step(r);
            CheckPaints();
            if (!Faults.empty())
                ADD_FAILURE() << "step " << i << " (seed " << Seed << "): " << Faults.front();
        }
        // The handler captures this, and Monkey::Run creates each TMonkey as a temporary. Clearing
        // the handler keeps later exceptions from writing into a destroyed object.
        Application()->OnException = nullptr;
    }

private:
    void Step(TRng& R) {
        // Width and height are kept at least 1 because a random SetBounds may shrink the control
        // to zero. This keeps the modulus below at 41 or more.
        const int w = std::max(C->GetWidth(), 1), h = std::max(C->GetHeight(), 1);
        // Coordinates reach 20 pixels beyond every edge. For width 200, R() % 240 − 20 gives
        // −20..219, so events also land outside the control.
        const int x = static_cast<int>(R() % static_cast<unsigned>(w + 40)) - 20;
        const int y = static_cast<int>(R() % static_cast<unsigned>(h + 40)) - 20;
        // Left is listed twice, so half of the presses use the left button.
        static const TMouseButton buttons[] = {mbLeft, mbLeft, mbRight, mbMiddle};
        const TMouseButton b = buttons[R() % 4];
        TShiftState s;
        // Shift (one in four) and Ctrl (one in six) are drawn independently, so both can be held
        // at once.
        if (R() % 4 == 0) s.Include(ssShift);
        if (R() % 6 == 0) s.Include(ssCtrl);
        static const uint16_t keys[] = {VK_LEFT,     VK_RIGHT,   VK_UP,   VK_DOWN,   VK_HOME,   VK_END,
                                        VK_PRIOR,    VK_NEXT,    VK_BACK, VK_DELETE, VK_RETURN, VK_TAB,
                                        VK_SPACE,    VK_INSERT,  '0',     '5',       'A',       'E',
                                        VK_SUBTRACT, VK_DECIMAL, VK_ADD,  VK_ESCAPE};
        // Twelve cases. Mouse moves take two of them, and the default takes cases 10 and 11, so
        // property writes happen on about one step in six.
        switch (R() % 12) {
        case 0: D.MouseDown(C, x, y, b, s); break;
        case 1: D.MouseUp(C, x, y, b, s); break;
        case 2:
        case 3: D.MouseMove(C, x, y, s); break;
        case 4: D.Click(C, x, y, b, s); break;
        // A wheel step is one notch of ±120 in either direction.
        case 5: D.MouseWheel(C, x, y, R() % 2 ? 120 : -120, s); break;
        case 6: D.PressKey(keys[R() % std::size(keys)], s); break;
        // Any byte 0..255 is typed, control characters included.
        case 7: D.TypeChar(static_cast<char>(R() % 256)); break;
        // Advances the driver's clock by 0..699 so that the control's timers (scrolling, repeats)
        // get a chance to fire.
        case 8: D.AdvanceTime(R() % 700); break;
        case 9:
            // Left and top fall in 0..39, width in 0..319 and height in 0..239. A zero-sized
            // control is possible, and CheckPaints allows for it.
            C->SetBounds(static_cast<int>(R() % 40), static_cast<int>(R() % 40), static_cast<int>(R() % 320),
                         static_cast<int>(R() % 240));
            break;
        default:
            // A setter may refuse a value with the library's own error.
            try {
                // The empty check avoids a modulo by zero. An exception outside EQYXError is not
                // caught here; it leaves Run and is reported by gtest.
                if (!W.empty()) W[R() % W.size()](R);
            } catch (const EQYXError&) {
            }
            break;
        }
    }

    // The control paints its current state without an exception escaping.
    void CheckPaints() {
        // Invalidate followed by ProcessMessages makes the pending paint actually run inside the
        // try block.
        try {
            C->Invalidate();
            D.ProcessMessages();
            // The pixel is read only when the control has an area. The catch clauses are tried in
            // order, so library errors are dropped before the std::exception clause can record
            // them.
            if (C->GetWidth() > 0 && C->GetHeight() > 0)
                (void)D.Pixel(C, C->GetWidth() / 2, C->GetHeight() / 2);
        } catch (const EQYXError&) {
        } catch (const std::exception& e) {
            // Recording a message ends the current run after this step.
            Faults.push_back(std::string("escaped: ") + e.what());
        }
    }

    TTestDriver& D;
    TForm& F;
    TControl* C;
    std::vector<TWrite> W;
    // Messages of exceptions that escaped. A non-empty list stops the loop in Run.
    std::vector<std::string> Faults;
};

class Monkey : public ::testing::Test {
protected:
    // The menu service is installed before any control exists, so popups opened by random right
    // clicks return at once instead of waiting for input.
    void SetUp() override {
        SetPopupMenuService(std::make_unique<TRandomMenuAnswers>());
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 400, 320);
        Form->Show();
    }
    // Creates the control with the form as owner and parent, in a 200×150 box at (10, 10). The
    // tests never delete it themselves.
    template <class T> T* Place() {
        auto* c = new T(Form.get());
        c->SetParent(Form.get());
        c->SetBounds(10, 10, 200, 150);
        return c;
    }
    // Two seeds each get half of EventCount, 1000 steps apiece by default. The second seed starts
    // from the state the first one left behind.
    void Run(TControl* C, std::vector<TWrite> Writes) {
        // The ordinary run is short; QYX_MONKEY_EVENTS=100000 gives the full run.
        for (unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(seed);
            // Each run gets its own copy of the writers, because the constructor takes them by
            // value.
            TMonkey(Driver, *Form, C, Writes).Run(EventCount() / 2, seed);
        }
    }
    void TearDown() override {
        // The form and its controls are destroyed before the menu service is removed, so any menu
        // work during teardown still finds a service.
        Form.reset();
        SetPopupMenuService(nullptr);
    }
    TTestDriver Driver;
    std::unique_ptr<TForm> Form;
};

/// A small picture with a few colours, as a map image.
std::unique_ptr<TBitmap> MapPicture(int W, int H) {
    // Paints 8×8 tiles coloured (x·2 + y·0x300) & 0xFFFFFF. For example, the tile at (8, 8) gets
    // 16 + 0x1800 = 0x1810.
    auto b = std::make_unique<TBitmap>();
    b->SetWidth(W);
    b->SetHeight(H);
    for (int y = 0; y < H; y += 8)
        for (int x = 0; x < W; x += 8) {
            b->GetCanvas()->GetBrush()->SetColor(static_cast<TColor>((x * 2 + y * 0x300) & 0xFFFFFF));
            b->GetCanvas()->FillRect(TRect{x, y, x + 8, y + 8});
        }
    return b;
}

} // namespace

TEST_F(Monkey, Meter) {
    auto* m = Place<TMeter>();
    Run(m, {
               [m](TRng& R) { m->SetValue(AnyReal(R)); },
               [m](TRng& R) { m->SetValueSec(AnyReal(R)); },
               [m](TRng& R) { m->SetMeterMinValue(AnyReal(R)); },
               [m](TRng& R) { m->SetMeterMaxValue(AnyReal(R)); },
               [m](TRng& R) { m->SetThresholdLow(AnyReal(R)); },
               [m](TRng& R) { m->SetThresholdHigh(AnyReal(R)); },
               [m](TRng& R) { m->SetMeterDecPlaces(AnyInt(R)); },
               [m](TRng& R) { m->SetMeterNrTicks(AnyInt(R)); },
               [m](TRng& R) { m->SetAnchorSize(AnyInt(R)); },
               [m](TRng& R) { m->SetRimTop(AnyInt(R)); },
               [m](TRng& R) { m->SetRimSide(AnyInt(R)); },
               [m](TRng& R) { m->SetScaleBkWidth(AnyReal(R)); },
               [m](TRng& R) { m->SetColorScheme(AnyEnum<TColorScheme>(R, 2)); },
               [m](TRng& R) { m->SetFrameStyle(AnyEnum<TFrameStyle>(R, 6)); },
               [m](TRng& R) { m->SetMeterLayout(AnyEnum<TMeterLayout>(R, 6)); },
               [m](TRng& R) { m->SetCaption(AnyText(R)); },
               [m](TRng& R) { m->SetColorScale(AnyColor(R)); },
               [m](TRng& R) { m->SetLimWatchHighOn(R() % 2); },
           });
}

TEST_F(Monkey, NumIO2) {
    auto* n = Place<TNumIO2>();
    Run(n, {
               [n](TRng& R) { n->SetNioText(AnyText(R)); },
               [n](TRng& R) { n->SetNioValue(AnyReal(R)); },
               [n](TRng& R) { n->SetInFormatType(AnyEnum<TInFormat>(R, 8)); },
               [n](TRng& R) { n->SetDecP(AnyInt(R)); },
               [n](TRng& R) { n->SetRangeLow(AnyReal(R)); },
               [n](TRng& R) { n->SetRangeHigh(AnyReal(R)); },
               [n](TRng& R) { n->SetLeftSpace(AnyInt(R)); },
               [n](TRng& R) { n->SetTextBoxWidth(AnyInt(R)); },
               [n](TRng& R) { n->SetLeftText(AnyText(R)); },
               [n](TRng& R) { n->SetAlignment(AnyEnum<TAlignment>(R, 3)); },
               [n](TRng& R) { n->SetReadonly(R() % 2); },
               [n](TRng& R) { n->SetEnabled(R() % 4 != 0); },
               [n](TRng& R) { n->SetAutoSize(R() % 2); },
               [n](TRng& R) { n->SetSelBegin(AnyInt(R)); },
               [n](TRng& R) { n->SetSelEnd(AnyInt(R)); },
               [n](TRng& R) { n->SetFrameStyle(AnyEnum<TFrameStyle>(R, 6)); },
               [n](TRng&) {
                   // Focus is only requested when the control can take it, so disabled or hidden
                   // states from other writers do not turn into errors here.
                   if (n->CanFocus()) n->SetFocus();
               },
           });
}

TEST_F(Monkey, NumIO) {
    auto* n = Place<TNumIO>();
    Run(n, {
               [n](TRng& R) { n->SetText(AnyText(R)); },
               [n](TRng& R) { n->SetLabValue(AnyReal(R)); },
               [n](TRng& R) { n->SetInputFormat(AnyEnum<TInFormat>(R, 8)); },
               [n](TRng& R) { n->SetFixPointDecPlaces(AnyInt(R)); },
               [n](TRng& R) { n->SetRangeLow(AnyReal(R)); },
               [n](TRng& R) { n->SetRangeHigh(AnyReal(R)); },
               [n](TRng& R) { n->SetDecPlaceSep(AnyEnum<TDecPSep>(R, 4)); },
               [n](TRng& R) { n->SetBeep(R() % 2); },
               [n](TRng&) {
                   if (n->CanFocus()) n->SetFocus();
               },
           });
}

TEST_F(Monkey, ColSel) {
    auto* c = Place<TColSel>();
    Run(c, {
               [c](TRng& R) { c->SetNumColors(AnyInt(R)); },
               [c](TRng& R) { c->SetSelColor(AnyColor(R)); },
               [c](TRng& R) { c->SetColorBarWidth(AnyInt(R)); },
               [c](TRng& R) { c->SetArrayColor(AnyInt(R), AnyColor(R)); },
               [c](TRng& R) { c->SetArrayColorName(AnyInt(R), AnyText(R)); },
               [c](TRng& R) { c->SetArrayAllowEdit(AnyInt(R), R() % 2); },
               [c](TRng& R) {
                   // Alternates between loading the two built-in palettes, which replace whatever
                   // NumColors and array writes left behind.
                   if (R() % 2)
                       c->LoadBasicVGAPalette();
                   else
                       c->LoadExtendedPalette();
               },
               [c](TRng&) {
                   if (c->CanFocus()) c->SetFocus();
               },
           });
}

TEST_F(Monkey, NumLab) {
    auto* n = Place<TNumLab>();
    Run(n, {
               [n](TRng& R) { n->SetValue(AnyReal(R)); },
               [n](TRng& R) { n->SetDisplayType(AnyEnum<TDisplay>(R, 13)); },
               [n](TRng& R) { n->SetPrecision(AnyInt(R)); },
               [n](TRng& R) { n->SetComma(R() % 2); },
               [n](TRng& R) { n->SetEmpty(R() % 2); },
               [n](TRng& R) { n->SetDTFormat(AnyText(R)); },
               [n](TRng& R) { n->SetStateText(AnyText(R)); },
               [n](TRng& R) { n->SetLeftSpace(AnyInt(R)); },
               [n](TRng& R) { n->SetLabelWidth(AnyInt(R)); },
               [n](TRng& R) { n->SetTransparent(R() % 2); },
               [n](TRng& R) { n->SetFrameStyle(AnyEnum<TFrameStyle>(R, 6)); },
           });
}

TEST_F(Monkey, RasterLab) {
    auto* l = Place<TRasterLab>();
    Run(l, {
               [l](TRng& R) { l->SetCaption(AnyText(R)); },
               [l](TRng& R) { l->SetDotSize(AnyInt(R)); },
               [l](TRng& R) { l->SetDotSpacing(AnyInt(R)); },
               [l](TRng& R) { l->SetPosX(AnyInt(R)); },
               [l](TRng& R) { l->SetPosY(AnyInt(R)); },
               [l](TRng& R) { l->SetProportional(R() % 2); },
               [l](TRng& R) { l->SetAutoHeight(R() % 2); },
               [l](TRng& R) { l->SetAutoCenter(R() % 2); },
               [l](TRng& R) { l->SetScrollMode(AnyEnum<TRDScrollMode>(R, 5)); },
               [l](TRng& R) { l->SetScrollInterval(AnyInt(R)); },
               [l](TRng& R) { l->SetScrollIncrement(AnyInt(R)); },
               [l](TRng& R) { l->SetScrollLoop(R() % 2); },
           });
}

TEST_F(Monkey, ProgBar) {
    auto* p = Place<TProgBar>();
    Run(p, {
               [p](TRng& R) { p->SetValue(AnyReal(R)); },
               [p](TRng& R) { p->SetMin(AnyReal(R)); },
               [p](TRng& R) { p->SetMax(AnyReal(R)); },
               [p](TRng& R) { p->SetDirection(AnyEnum<TDirection>(R, 4)); },
               [p](TRng& R) { p->SetShowColorGradient(R() % 2); },
               [p](TRng& R) { p->SetGridDist(AnyInt(R)); },
               [p](TRng& R) { p->SetMarginLeft(AnyInt(R)); },
               [p](TRng& R) { p->SetMarginTop(AnyInt(R)); },
               [p](TRng& R) { p->SetTextVisible(R() % 2); },
               [p](TRng& R) { p->SetTextPosX(AnyInt(R)); },
               [p](TRng& R) { p->SetTextDecPlaces(AnyInt(R)); },
               [p](TRng& R) { p->SetTextAngle(AnyInt(R)); },
               [p](TRng& R) { p->SetFrameStyleOuter(AnyEnum<TFrameStyle>(R, 6)); },
           });
}

TEST_F(Monkey, MarkSel) {
    auto* m = Place<TMarkSel>();
    Run(m, {
               [m](TRng& R) { m->SetNrOfColumns(AnyInt(R)); },
               [m](TRng& R) { m->SetNrOfRows(AnyInt(R)); },
               [m](TRng& R) { m->SetSelected(AnyInt(R)); },
               [m](TRng& R) { m->SetColorMarks(AnyColor(R)); },
               [m](TRng& R) { m->SetFrameStyle(AnyEnum<TFrameStyle>(R, 6)); },
           });
}

TEST_F(Monkey, Thumbnails) {
    auto* t = Place<TThumbnails>();
    Run(t, {
               [t](TRng& R) { t->SetMin(AnyInt(R)); },
               [t](TRng& R) { t->SetMax(AnyInt(R)); },
               [t](TRng& R) { t->SetSlideSize(AnyInt(R)); },
               [t](TRng& R) { t->SetSlideDistance(AnyInt(R)); },
               [t](TRng& R) { t->SetSlideMargin(AnyInt(R)); },
               [t](TRng& R) { t->SetSlideSelectMode(AnyEnum<TSlideSelectMode>(R, 3)); },
               [t](TRng& R) { t->SetFocusLinewidth(AnyInt(R)); },
               [t](TRng& R) { t->SetAntiAlias(R() % 2); },
               [t](TRng& R) { t->SetFirstThumbIx(AnyReal(R)); },
               [t](TRng& R) { t->SetFrameStyle(AnyEnum<TFrameStyle>(R, 6)); },
           });
}

TEST_F(Monkey, GradFill) {
    auto* g = Place<TGradFill>();
    Run(g, {
               [g](TRng& R) { g->SetColorFirst(AnyColor(R)); },
               [g](TRng& R) { g->SetColorLast(AnyColor(R)); },
               [g](TRng& R) { g->SetColorFlipped(R() % 2); },
               [g](TRng& R) { g->SetFillType(AnyEnum<TGradType>(R, 4)); },
               [g](TRng& R) { g->SetNrColors(AnyInt(R)); },
               [g](TRng& R) { g->SetGridMode(AnyEnum<TGridMode>(R, 4)); },
           });
}

TEST_F(Monkey, ChemGraph) {
    auto* c = Place<TChemGraph>();
    Run(c, {
               [c](TRng& R) { c->SetColorBakG(AnyColor(R)); },
               [c](TRng& R) { c->SetMolColor(AnyColor(R)); },
               [c](TRng& R) { c->SetMaxbondleng(AnyInt(R)); },
               [c](TRng& R) { c->SetDrawAsIs(R() % 2); },
               [c](TRng& R) { c->SetSuppressPaint(R() % 8 == 0); },
           });
}

TEST_F(Monkey, GeoMap) {
    auto* m = Place<TGeoMap>();
    Run(m, {
               [m](TRng& R) { m->SetMagnification(AnyReal(R)); },
               [m](TRng& R) { m->SetGratLineDist(AnyReal(R)); },
               [m](TRng& R) { m->SetColorGraticule(AnyColor(R)); },
               [m](TRng& R) { m->SetMapSize(AnyInt(R) % 2000, AnyInt(R) % 2000); },
               [m](TRng& R) { m->AddCalibPoint(AnyReal(R), AnyReal(R), AnyInt(R), AnyInt(R)); },
               [m](TRng& R) { m->SetSuppressPaint(R() % 8 == 0); },
           });
}

TEST_F(Monkey, GeoMapWithPictureAndLandmarks) {
    auto* m = Place<TGeoMap>();
    // The map starts with a 360×180 picture; random writers then act on a map that has an image.
    m->SetMapBitMap(MapPicture(360, 180).get());
    // Nine points on a 3×3 grid pair the reals (90, 0, −90) × (−180, 0, 180) with the pixels (0,
    // 90, 180) × (0, 180, 360). For i = 1, j = 2 the call is (0, 180, 360, 90).
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) m->AddCalibPoint(90 - 90.0 * i, -180 + 180.0 * j, 180 * j, 90 * i);
    Run(m, {
               [m](TRng& R) { m->SetMagnification(AnyReal(R)); },
               [m](TRng& R) { m->SetCacheMagLimit(AnyReal(R)); },
               [m](TRng& R) { m->SetAntiAlias(R() % 2); },
               [m](TRng& R) { m->SetMouseAction(AnyEnum<TMouseActMode>(R, 9)); },
               [m](TRng& R) { m->BringLocationToCenter(AnyReal(R), AnyReal(R)); },
               [m](TRng& R) {
                   // Every landmark field is random, and the identifier is built from one of the
                   // fixed texts.
                   m->AddLandMark(AnyReal(R), AnyReal(R), 0, AnyEnum<TLandMarkElement>(R, 9),
                                             static_cast<uint8_t>(R()), TLMIdentifier(AnyText(R)), 0, AnyInt(R),
                                             AnyColor(R), AnyColor(R), AnyInt(R), R() % 2, AnyInt(R), AnyInt(R));
               },
               [m](TRng& R) { m->SetHighLM(AnyInt(R)); },
               [m](TRng& R) { m->SetRandSampleLimit(AnyInt(R)); },
               [m](TRng& R) { m->SetSuppressPaint(R() % 8 == 0); },
           });
}

TEST_F(Monkey, GeoAtlas) {
    auto* a = Place<TGeoAtlas>();
    // Results of SelectMap, ZoomIn and ZoomOut are discarded on purpose; only crashes and escaping
    // exceptions matter here.
    Run(a, {
               [a](TRng& R) { (void)a->SelectMap(AnyInt(R)); },
               [a](TRng& R) { (void)a->ZoomIn(AnyReal(R), AnyReal(R), AnyReal(R)); },
               [a](TRng& R) { (void)a->ZoomOut(AnyReal(R), AnyReal(R), AnyReal(R)); },
               [a](TRng& R) { a->SetCmdPanelVisible(R() % 2); },
               [a](TRng& R) { a->SetMapOutlineVisible(R() % 2); },
               [a](TRng& R) { a->SetMapOutlineColor(AnyColor(R)); },
               [a](TRng& R) { a->SetMinResDiff(AnyReal(R)); },
           });
}

TEST_F(Monkey, ReportListView) {
    auto* v = Place<TReportListView>();
    // Starts from a filled 4×30 table so that sorting, highlighting and scrolling have content to
    // act on.
    v->SetNrCols(4);
    v->SetNrRows(30);
    for (int r = 1; r <= 30; ++r)
        for (int c = 1; c <= 4; ++c) v->SetElem(c, r, std::to_string(r * 37 % 11) + "." + std::to_string(c));
    Run(v, {
               [v](TRng& R) { v->SetNrCols(AnyInt(R) % 12); },
               [v](TRng& R) { v->SetNrRows(AnyInt(R) % 200); },
               [v](TRng& R) { v->SetElem(AnyInt(R), AnyInt(R), AnyText(R)); },
               [v](TRng& R) { v->SetRowColPattern(AnyInt(R)); },
               [v](TRng& R) { v->SetHighLightRow(AnyInt(R)); },
               [v](TRng& R) { v->SetHighLightColumn(AnyInt(R)); },
               [v](TRng& R) { v->SetInterRowIndi(AnyInt(R)); },
               [v](TRng& R) { v->SetCommonHeader(AnyText(R)); },
               [v](TRng& R) { v->SetCommonHeaderVisible(R() % 2); },
               [v](TRng& R) { v->SetColumnHeadersVisible(R() % 2); },
               [v](TRng& R) { v->SetRowSelectMode(AnyInt(R)); },
               [v](TRng& R) { v->SetSortEnabled(R() % 2); },
               [v](TRng& R) { v->SetShowEmptyCheckBoxes(R() % 2); },
               [v](TRng& R) { v->SetFixedFirstColumn(R() % 2); },
               [v](TRng& R) { v->SetDefaultColWidth(AnyInt(R)); },
               [v](TRng& R) { v->SetDefaultRowHeight(AnyInt(R)); },
               [v](TRng& R) { v->SetAutoAdvance(R() % 2); },
               [v](TRng& R) { v->SetTopRow(AnyInt(R)); },
               [v](TRng& R) { v->SetLeftCol(AnyInt(R)); },
           });
}

TEST_F(Monkey, NTabEd) {
    auto* t = Place<TNTabEd>();
    t->SetNrCols(5);
    t->SetNrRows(20);
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 5; ++c) t->SetElem(c, r, r * 1.25 - c);
    Run(t, {
               [t](TRng& R) { t->SetNrCols(AnyInt(R) % 12); },
               [t](TRng& R) { t->SetNrRows(AnyInt(R) % 200); },
               [t](TRng& R) { t->SetElem(AnyInt(R), AnyInt(R), AnyReal(R)); },
               [t](TRng& R) { t->SetElemMarkedA(AnyInt(R), AnyInt(R), R() % 2); },
               [t](TRng& R) { t->SetElemMarkedB(AnyInt(R), AnyInt(R), R() % 2); },
               [t](TRng& R) { t->SetCellState(AnyInt(R), AnyInt(R), static_cast<uint8_t>(R())); },
               [t](TRng& R) { t->SetAttribRowVisible(R() % 2); },
               [t](TRng& R) { t->SetAttribColVisible(R() % 2); },
               [t](TRng& R) { t->SetDecPlaces(AnyInt(R), static_cast<int8_t>(AnyInt(R))); },
               [t](TRng& R) { t->SetNumWidth(AnyInt(R)); },
               [t](TRng& R) { t->SetBoldMarks(R() % 2); },
               [t](TRng& R) { t->SetColName(AnyInt(R), AnyText(R)); },
               [t](TRng& R) { t->SetComment(AnyText(R)); },
               [t](TRng& R) { t->SetPopupDMask(AnyInt(R)); },
               [t](TRng& R) { t->SetPopupHMask(AnyInt(R)); },
               [t](TRng& R) { t->ExtractFromText(AnyText(R) + " 1,5;2.25\t-3e2 x " + AnyText(R)); },
               [t](TRng& R) { t->SortRows(AnyInt(R), R() % 2, AnyInt(R), AnyInt(R), AnyInt(R), AnyInt(R), R() % 2); },
               [t](TRng& R) { t->SetSuppressPaint(R() % 8 == 0); },
           });
}
