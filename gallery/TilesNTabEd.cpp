// qyxwidgets tile: the numeric table editor over element data of the chemistry library (periods 2 and
// 3: average atomic weight, monoisotopic mass, van der Waals radius, outer electrons; the group as the
// row attribute), noble gases marked A, halogens B, with its data menu open.
#include "Gallery.h"
#include "Sheet.h"

#include <qyx/QYX_CData.h>
#include <qyx/QYX_ntabed.h>
#include <qyx/platform/Menus.h>

namespace qyxgallery {

namespace {

using namespace qyx;

/// An open popup menu drawn from its items (captions, pictures, enabled state, submenu arrows); a
/// click on an item that can be chosen runs it and closes the picture.
class TMenuView : public TCustomControl {
public:
    // The height fits every top-level item plus a 2-pixel margin above and below. With 5 items it
    // is 2 + 5 × 22 + 2 = 114. The width is fixed at 180 whatever the captions.
    TMenuView(TComponent* AOwner, TPopupMenu* AMenu) : TCustomControl(AOwner), FMenu(AMenu) {
        SetBounds(0, 0, 180, 2 + ItemHeight * AMenu->GetItems()->GetCount() + 2);
    }
    // Every item row is this tall. Paint, MouseMove and MouseDown all map between rows and pixels
    // with it and the same 2-pixel top margin.
    static constexpr int ItemHeight = 22;

    // Repaints the whole menu on each call. It draws the background and a one-pixel frame first.
    // Then each top-level item gets one row: the highlight behind the hot row, the picture, the
    // caption and, for items with children, an arrow.
    void Paint() override {
        TCanvas* c = GetCanvas();
        const int w = GetWidth(), h = GetHeight();
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect({0, 0, w, h});
        c->GetPen()->SetColor(clBtnShadow);
        // A clear brush makes Rectangle draw only the frame over the fill just made. The solid
        // style is restored for the highlight fills below.
        c->GetBrush()->SetStyle(bsClear);
        c->Rectangle(0, 0, w, h);
        c->GetBrush()->SetStyle(bsSolid);
        c->GetFont()->SetName("Arial");
        c->GetFont()->SetSize(9);
        TMenuItem* root = FMenu->GetItems();
        for (int i = 0; i < root->GetCount(); ++i) {
            TMenuItem* it = root->GetItems(i);
            const int y = 2 + i * ItemHeight;
            // A disabled item is never highlighted, even under the pointer. An FHot outside the
            // item range matches no row, so then nothing is highlighted.
            if (i == FHot && it->GetEnabled()) {
                c->GetBrush()->SetColor(clHighlight);
                c->FillRect({2, y, w - 2, y + ItemHeight});
            }
            const TBitmap* pic = it->GetBitmap();
            // Items whose picture has width 0 draw nothing there, leaving the space before the
            // caption at x 28 empty.
            if (pic->GetWidth() > 0) c->Draw(4, y + 3, pic);
            // Disabled wins over hot, so a disabled row under the pointer still draws its caption
            // grey.
            c->GetFont()->SetColor(!it->GetEnabled() ? clGrayText : i == FHot ? clHighlightText : clMenuText);
            // The caption goes on with a clear brush so the highlight fill shows behind the text.
            c->GetBrush()->SetStyle(bsClear);
            c->TextOut(28, y + 4, it->GetCaption());
            c->GetBrush()->SetStyle(bsSolid);
            if (it->GetCount() > 0) {
                // The submenu arrow.
                c->GetBrush()->SetColor(it->GetEnabled() ? clMenuText : clGrayText);
                c->GetPen()->SetColor(it->GetEnabled() ? clMenuText : clGrayText);
                // A right-pointing triangle 8 pixels tall. Its tip is at y + 11, the middle of the
                // 22-pixel row, 8 pixels from the right edge.
                const TPoint tri[] = {{w - 12, y + 7}, {w - 12, y + 15}, {w - 8, y + 11}};
                c->Polygon(tri);
            }
        }
    }

protected:
    // Maps the pointer's Y to a row: Y = 50 gives (50 − 2) / 22 = 2, the third item. The view is
    // repainted only when the row changes.
    void MouseMove(TShiftState, int, int Y) override {
        const int hot = (Y - 2) / ItemHeight;
        if (hot != FHot) {
            FHot = hot;
            Invalidate();
        }
    }
    // Uses the same Y-to-row mapping as MouseMove. Presses outside the rows, on disabled items or
    // on items with a submenu do nothing, because this view draws no submenus.
    void MouseDown(TMouseButton, TShiftState, int, int Y) override {
        TMenuItem* root = FMenu->GetItems();
        const int i = (Y - 2) / ItemHeight;
        if (i < 0 || i >= root->GetCount()) return;
        TMenuItem* it = root->GetItems(i);
        if (!it->GetEnabled() || it->GetCount() > 0) return;
        // The view is hidden before the item's Click runs, so the handler runs with the menu
        // already closed.
        SetVisible(false);
        it->Click();
    }

private:
    // The menu whose top-level items are drawn. It is read on every paint and click, so the view
    // follows its current items.
    TPopupMenu* FMenu;
    // Index of the row under the pointer. It stays −1 until the pointer first moves over the view.
    int FHot = -1;
};

/// The periods 2 and 3 of the element table.
constexpr int FirstZ = 3, LastZ = 18;

class TNTabEdSheet : public TSheet {
public:
    // Builds a 4-column table with one row per element from FirstZ to LastZ, 18 − 3 + 1 = 16 rows.
    // It also builds the hidden data-menu view that the test script opens.
    TNTabEdSheet() : TSheet(620, 420) {
        Ed = new TNTabEd(this);
        Ed->SetParent(this);
        Ed->SetBounds(12, 34, 596, 346);
        Ed->GetFont()->SetName("Arial");
        Ed->GetFont()->SetSize(9);
        Ed->SetDefaultRowHeight(18);
        Ed->Redimension(4, LastZ - FirstZ + 1);
        static const char* const heads[] = {"Weight", "Mass", "vdW radius", "Outer e-"};
        // Decimal places per column, in the order of heads: 4 for the weight, 5 for the mass, 2
        // for the radius and 0 for the electron count.
        static const int8_t places[] = {4, 5, 2, 0};
        for (int c = 1; c <= 4; ++c) {
            Ed->SetColName(c, heads[c - 1]);
            Ed->SetDecPlaces(c, places[c - 1]);
        }
        for (int z = FirstZ; z <= LastZ; ++z) {
            // Row r = z − 2: the first element, z 3, is row 1, and the last, z 18, is row 16.
            const int r = z - FirstZ + 1;
            int group = 0, period = 0;
            PerSysCoord(z, group, period);
            // The row name is the element symbol followed by the atomic number in brackets, e.g.
            // the symbol of z 6 followed by " (6)".
            Ed->SetRowName(r, CElemSymb(z) + " (" + std::to_string(z) + ")");
            // The row attribute is the group from PerSysCoord plus one, stored as a byte.
            Ed->SetRowAttrib(r, static_cast<uint8_t>(group + 1));
            Ed->SetElem(1, r, ChemAtWeight(z));
            Ed->SetElem(2, r, ExactAtWeight(z));
            Ed->SetElem(3, r, VDWRadius(z));
            // The table has no radius for some elements: such cells show nothing.
            if (VDWRadius(z) == 0.0) Ed->SetCellState(3, r, 0x02);
            Ed->SetElem(4, r, NumOuterElectrons(z));
            // Noble gases mark A, halogens mark B.
            for (int c = 1; c <= 4; ++c) {
                if (group == 17) Ed->SetElemMarkedA(c, r, true);
                if (group == 16) Ed->SetElemMarkedB(c, r, true);
            }
        }
        Ed->SetComment("Periods 2 and 3 of the element table; attribute: group");
        Ed->AutoColWidth(0, true, 6);
        for (int c = 1; c <= 4; ++c) Ed->AutoColWidth(c, true, 10);
        Ed->SetColWidths(-1, 44);
        // The view draws the editor's own data menu, so its items and enabled states are those the
        // editor set up. It starts hidden and is placed and shown only by the test script.
        Menu = new TMenuView(this, Ed->GetDataMenu());
        Menu->SetParent(this);
        Menu->SetVisible(false);
        // Any mouse press in the editor hides the menu view, as a click outside a popup closes it.
        Ed->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Menu->SetVisible(false); };
    }
    // Public so the test script can reach the cells and the data menu.
    TNTabEd* Ed;
    TMenuView* Menu;

protected:
    // The heading sits above the editor at y 8. The two footnote lines are placed from the sheet's
    // bottom, 30 and 16 pixels up, below the editor's bottom at 34 + 346 = 380.
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "TNTabEd: element data of periods 2 and 3", 10, clNavy, true);
        Text(C, 12, GetHeight() - 30,
             "Weight, monoisotopic mass, vdW radius (angstrom, empty where unknown), outer electrons; group as attribute",
             8, clDkGray);
        Text(C, 12, GetHeight() - 16, "Noble gases marked A, halogens B. Source: the element table of the qyxmolecule library", 8, clDkGray);
    }
};

const TRegistration ntabed{
    {"qyxwidgets", "widgets_ntabed",
     "The numeric table editor over element data of periods 2 and 3 with decimal places per column, the "
     "group as row attribute, noble gases marked A and halogens marked B, and the data menu opened with "
     "a right click on a selected range",
     [] { return static_cast<TControl*>(new TNTabEdSheet()); },
     [](TControl* C, TTestDriver& D) {
         // The control is the sheet that the first lambda made, so the cast recovers its type.
         auto* s = static_cast<TNTabEdSheet*>(C);
         TNTabEd* ed = s->Ed;
         // Select the masses and radii of carbon to oxygen, copy them, then right-click the range.
         const TRect a = ed->CellRect(ed->GridCol(2), ed->GridRow(4));
         const TRect b = ed->CellRect(ed->GridCol(3), ed->GridRow(6));
         // A plain click on one corner and a Shift click on the other select the six cells between
         // them: columns 2 and 3 of rows 4 to 6.
         D.Click(ed, a.Left + 5, a.Top + 5);
         D.Click(ed, b.Left + 5, b.Top + 5, mbLeft, {ssShift});
         ed->CopySelection();
         // The editor's own popup handler is kept and chained. The replacement runs it first, so
         // the menu is set up for the selection, then posts a null choice to the driver.
         auto load = ed->GetDataMenu()->OnPopup;
         ed->GetDataMenu()->OnPopup = [&D, load](TObject* S) {
             load(S);
             D.PostMenuChoice(nullptr);
         };
         const TPoint p{b.Left + 20, b.Top + 8};
         D.Click(ed, p.x, p.y, mbRight);
         // The original handler is put back right after the right click, so the chained one is in
         // place only for that click.
         ed->GetDataMenu()->OnPopup = load;
         // The menu as it opened: at the press plus (10, -20).
         s->Menu->SetLeft(ed->GetLeft() + p.x + 10);
         s->Menu->SetTop(ed->GetTop() + p.y - 20);
         s->Menu->SetVisible(true);
         // BringToFront puts the view above the editor that shares its parent. ProcessMessages
         // then lets it paint.
         s->Menu->BringToFront();
         D.ProcessMessages();
     },
     "choose an item of the open data menu; right-click a header to edit a name or step the precision, the "
     "corner for the comment; type into a cell to edit it"}};

} // namespace

} // namespace qyxgallery
