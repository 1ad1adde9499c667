// The row-editing dialog of TReportListView: its window and layout, one control per column format
// pre-filled from the cell or the default, OK, Cancel and Enter, a caller's form, and the reader and
// writer of date/time texts behind the date picker.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <qyx/QYX_NumIO.h>
#include <qyx/QYX_replist.h>
#include <qyx/platform/Application.h>
#include <qyx/platform/Bitmap.h>
#include <qyx/platform/Buttons.h>
#include <qyx/platform/ComCtrls.h>
#include <qyx/platform/ComboBox.h>
#include <qyx/platform/DateTime.h>
#include <qyx/platform/Edit.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/Label.h>
#include <qyx/platform/Screen.h>
#include <qyx/platform/StringList.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

/// A view of three columns and eight rows on a shown form; Run opens the dialog and calls During
/// with the dialog's form once the modal loop waits.
class ReportListDialogTest : public ::testing::Test {
protected:
    // Three named columns and eight rows, with only row 2 filled: Ethanol, C2H6O, 46.07.
    void SetUp() override {
        main = std::make_unique<TForm>(nullptr);
        main->SetBounds(0, 0, 400, 300);
        v = new TReportListView(main.get());
        v->SetParent(main.get());
        v->SetNrCols(3);
        v->SetNrRows(8);
        v->SetColName(1, "Name");
        v->SetColName(2, "Formula");
        v->SetColName(3, "Weight");
        v->SetElem(1, 2, "Ethanol");
        v->SetElem(2, 2, "C2H6O");
        v->SetElem(3, 2, "46.07");
        main->Show();
        // Lets the form finish showing before any test opens the dialog.
        Driver.ProcessMessages();
    }
    // Removes an idle handler that may still capture locals of a finished Run.
    void TearDown() override { Application()->OnIdle = nullptr; }
    // EditRowEntries blocks in a modal loop until the dialog closes, so During runs from the idle
    // handler, which fires inside that loop. During must close the dialog itself, or Open never
    // returns.
    int Run(const std::function<int()>& Open, const std::function<void(TCustomForm*)>& During) {
        bool done = false;
        Application()->OnIdle = [&](TObject*, bool&) {
            // The idle handler fires again and again; the flag lets During run only once.
            if (done) return;
            done = true;
            TCustomForm* f = Screen()->GetActiveForm();
            // An ASSERT here returns from the lambda only, so the dialog still needs another way
            // out.
            ASSERT_NE(f, nullptr);
            During(f);
        };
        const int result = Open();
        Application()->OnIdle = nullptr;
        // Fails when the dialog closed or returned without the modal loop ever going idle.
        EXPECT_TRUE(done);
        return result;
    }
    // Expected label-column width: the widest column name in the dialog's font plus 8. A 1 x 1
    // bitmap serves only as a canvas for measuring text.
    int LabelWidth(TCustomForm* F) {
        TBitmap b(1, 1);
        b.GetCanvas()->SetFont(F->GetFont());
        int w = 0;
        for (int c = 1; c <= v->GetNrCols(); ++c) w = std::max(w, b.GetCanvas()->TextWidth(v->GetColName(c)));
        return w + 8;
    }
    template <class T> static T* Find(TCustomForm* F, const std::string& Name) {
        // Null when no component has that name or when it has another type.
        return dynamic_cast<T*>(F->FindComponent(Name));
    }
    static int RuntimeComponents(TComponent* C) {
        int n = 0;
        for (int i = 0; i < C->GetComponentCount(); ++i)
            n += C->GetComponents(i)->GetName().rfind("runtime_rlre_", 0) == 0 ? 1 : 0;
        return n;
    }

    TTestDriver Driver;
    std::unique_ptr<TForm> main;
    TReportListView* v = nullptr;
};

} // namespace

TEST_F(ReportListDialogTest, ItsOwnWindowHasTheLayoutAndCancelChangesNothing) {
    // Counted before the dialog opens, so the test can show the dialog leaves no components in the
    // view.
    const int owned = v->GetComponentCount();
    const int result = Run(
        [&] { return v->EditRowEntries(2, 100, 100); },
        [&](TCustomForm* f) {
            const int L = LabelWidth(f);
            EXPECT_EQ(f->GetCaption(), "Editing Row 2");
            EXPECT_EQ(f->GetBorderStyle(), bsDialog);
            EXPECT_EQ(f->GetLeft(), 100);
            EXPECT_EQ(f->GetTop(), 100);
            // For three columns the form is the label width plus 228 wide and 158 high.
            EXPECT_EQ(f->GetWidth(), L + 228);
            EXPECT_EQ(f->GetHeight(), 158);
            for (int c = 1; c <= 3; ++c) {
                SCOPED_TRACE(c);
                auto* e = Find<TEdit>(f, "runtime_rlre_Edit" + std::to_string(c));
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->GetBoundsRect(),
                          (TRect{L + 12, 45 + (c - 1) * 25, L + 212, 45 + (c - 1) * 25 + e->GetHeight()}));
                // The tag holds the column number the edit belongs to.
                EXPECT_EQ(e->GetTag(), c);
                auto* l = Find<TLabel>(f, "runtime_rlre_Label" + std::to_string(c));
                ASSERT_NE(l, nullptr);
                EXPECT_EQ(l->GetCaption(), v->GetColName(c) + ":");
                EXPECT_EQ(l->GetAlignment(), taRightJustify);
                EXPECT_EQ(l->GetLeft(), 8);
                // Labels sit 3 px lower than their edit.
                EXPECT_EQ(l->GetTop(), 45 + (c - 1) * 25 + 3);
                EXPECT_EQ(l->GetWidth(), L);
            }
            EXPECT_EQ(Find<TEdit>(f, "runtime_rlre_Edit2")->GetText(), "C2H6O");
            Find<TEdit>(f, "runtime_rlre_Edit2")->SetText("CH4");
            TButton* cancel = nullptr;
            TButton* ok = nullptr;
            for (int i = 0; i < f->GetComponentCount(); ++i)
                if (auto* b = dynamic_cast<TButton*>(f->GetComponents(i)))
                    (b->GetCaption() == "OK" ? ok : cancel) = b;
            ASSERT_NE(ok, nullptr);
            ASSERT_NE(cancel, nullptr);
            // Both buttons are 81 x 29 at the top. OK starts at L + 46 and Cancel at L + 131, 85
            // px further right.
            EXPECT_EQ(ok->GetBoundsRect(), (TRect{200 + L - 154, 4, 200 + L - 154 + 81, 33}));
            EXPECT_EQ(cancel->GetBoundsRect(), (TRect{200 + L - 69, 4, 200 + L - 69 + 81, 33}));
            Driver.PostClick(cancel, 10, 10);
        });
    EXPECT_EQ(result, mrCancel);
    // The edit was changed to "CH4" before Cancel, yet the cell keeps its old value.
    EXPECT_EQ(v->GetElem(2, 2), "C2H6O");
    // Nothing the dialog made is left.
    EXPECT_EQ(v->GetComponentCount(), owned);
}

TEST_F(ReportListDialogTest, EveryFormatGetsItsControlFilledFromTheCellOrTheDefault) {
    v->SetNrCols(8);
    // One column per control kind: password edit with width, editable combo, fixed list, date
    // picker, read-only integer, float with width, hex and dynamic number.
    const char* const formats[] = {"[s][120]$pwd$8", "[c:5]red|green|blue",
                                   "[l]alpha|beta",  "[dyyyy-MM-dd HH:mm]",
                                   "[#i]rix3",       "[f][90]",
                                   "[h]rix4",        "[e]2.5"};
    for (int c = 1; c <= 8; ++c) v->SetColumnFormat(c, formats[c - 1]);
    // Only columns 2, 3, 4 and 6 of row 7 get text; the other controls show their format's
    // default.
    v->SetElem(2, 7, "green");
    v->SetElem(3, 7, "beta");
    v->SetElem(4, 7, "2023-07-14 09:30");
    v->SetElem(6, 7, "1.25");
    const int result = Run([&] { return v->EditRowEntries(7, 0, 0, "Row", "Yes", "No"); },
                           [&](TCustomForm* f) {
                               EXPECT_EQ(f->GetCaption(), "Row");
                               auto* pwd = Find<TEdit>(f, "runtime_rlre_Edit1");
                               ASSERT_NE(pwd, nullptr);
                               // Generated text: the $pwd$8 part gives ten characters.
                               EXPECT_EQ(pwd->GetText().size(), 10u) << "eight letters and two digits";
                               EXPECT_EQ(pwd->GetWidth(), 120);
                               auto* c = Find<TComboBox>(f, "runtime_rlre_CBox2");
                               ASSERT_NE(c, nullptr);
                               EXPECT_EQ(c->GetStyle(), csDropDown);
                               // The [c:5] format gives three items and a drop-down count of 5.
                               EXPECT_EQ(c->GetItems()->Count(), 3);
                               EXPECT_EQ(c->GetDropDownCount(), 5);
                               EXPECT_EQ(c->GetText(), "green");
                               auto* l = Find<TComboBox>(f, "runtime_rlre_CBox3");
                               ASSERT_NE(l, nullptr);
                               EXPECT_EQ(l->GetStyle(), csDropDownList);
                               // In a list ([l]) the cell text "beta" selects item 1.
                               EXPECT_EQ(l->GetItemIndex(), 1);
                               auto* d = Find<TDateTimePicker>(f, "runtime_rlre_DtPick4");
                               ASSERT_NE(d, nullptr);
                               EXPECT_DOUBLE_EQ(d->GetDateTime(), EncodeDateTime(2023, 7, 14, 9, 30, 0, 0));
                               EXPECT_EQ(d->GetDisplayText(), "2023-07-14 09:30");
                               auto* ro = Find<TNumIO>(f, "runtime_rlre_NumIO5");
                               ASSERT_NE(ro, nullptr);
                               EXPECT_EQ(ro->GetInputFormat(), itInt);
                               EXPECT_EQ(ro->GetText(), "007");
                               // The [#i] column is shown disabled, with grey background and text.
                               EXPECT_FALSE(ro->GetEnabled());
                               EXPECT_EQ(ro->GetColor(), 0xE0E0E0);
                               EXPECT_EQ(ro->GetFont()->GetColor(), 0x808080);
                               auto* fl = Find<TNumIO>(f, "runtime_rlre_NumIO6");
                               EXPECT_EQ(fl->GetInputFormat(), itFloat);
                               EXPECT_EQ(fl->GetWidth(), 90);
                               EXPECT_EQ(fl->GetText(), "1.25");
                               // With no range in the format, the float control accepts nearly the
                               // whole double range.
                               EXPECT_EQ(fl->GetRangeLow(), -1.7e308);
                               EXPECT_EQ(fl->GetRangeHigh(), 1.7e308);
                               EXPECT_EQ(Find<TNumIO>(f, "runtime_rlre_NumIO7")->GetInputFormat(), itHex);
                               EXPECT_EQ(Find<TNumIO>(f, "runtime_rlre_NumIO7")->GetText(), "0007");
                               EXPECT_EQ(Find<TNumIO>(f, "runtime_rlre_NumIO8")->GetInputFormat(), itDynamic);
                               EXPECT_EQ(Find<TNumIO>(f, "runtime_rlre_NumIO8")->GetText(), "2.5");
                               // The user picks blue, moves the date a day on and confirms with Enter in the
                               // first field.
                               c->SetText("blue");
                               // A TDateTime counts days, so adding 1 moves one day on.
                               d->SetDateTime(d->GetDateTime() + 1);
                               f->SetActiveControl(pwd);
                               Driver.PostPressKey(VK_RETURN);
                           });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(v->GetElem(1, 7).size(), 10u);
    EXPECT_EQ(v->GetElem(2, 7), "blue");
    EXPECT_EQ(v->GetElem(3, 7), "beta");
    EXPECT_EQ(v->GetElem(4, 7), "2023-07-15 09:30");
    // Every control writes its value back on OK, defaults included.
    EXPECT_EQ(v->GetElem(5, 7), "007") << "read-only controls write back too";
    EXPECT_EQ(v->GetElem(7, 7), "0007");
    EXPECT_EQ(v->GetElem(8, 7), "2.5");
}

TEST_F(ReportListDialogTest, OnRequestEditFormatReplacesTheFormatForThisRow) {
    std::vector<std::string> asked;
    // The handler runs once per column, in column order, with the current format (empty when
    // none), and may replace it. Here column 3 becomes a fixed list.
    v->OnRequestEditFormat = [&](TObject* S, int C, int R, std::string& F) {
        EXPECT_EQ(S, v);
        asked.push_back(std::to_string(C) + "," + std::to_string(R) + "," + F);
        if (C == 3) F = "[l]46.07|46.1";
    };
    v->SetColumnFormat(2, "[s]x");
    Run([&] { return v->EditRowEntries(2, 0, 0); },
        [&](TCustomForm* f) {
            auto* cb = Find<TComboBox>(f, "runtime_rlre_CBox3");
            ASSERT_NE(cb, nullptr);
            // The cell holds "46.07", so the list shown for this row preselects item 0.
            EXPECT_EQ(cb->GetItemIndex(), 0);
            cb->SetItemIndex(1);
            // Confirms the way OK does; Run only returns once this ends the modal loop.
            v->EdRowOKClick(f);
        });
    // Columns 1 and 3 have no format, so the handler gets an empty one for them.
    EXPECT_EQ(asked, (std::vector<std::string>{"1,2,", "2,2,[s]x", "3,2,"}));
    EXPECT_EQ(v->GetElem(3, 2), "46.1");
}

TEST_F(ReportListDialogTest, ACallersFormGrowsTakesTheControlsAndEnterConfirms) {
    TForm host(nullptr);
    host.SetCaption("Compound");
    // Deliberately smaller than the controls need, so the test can show the form grows.
    host.SetBounds(50, 50, 120, 60);
    int L = 0;
    // Passing a form makes the dialog use it: its controls are placed from x 10, y 20.
    const int result = Run([&] { return v->EditRowEntries(2, &host, 10, 20); },
                           [&](TCustomForm* f) {
                               EXPECT_EQ(f, &host);
                               L = LabelWidth(f);
                               auto* e = Find<TEdit>(f, "runtime_rlre_Edit1");
                               ASSERT_NE(e, nullptr);
                               EXPECT_EQ(e->GetLeft(), L + 10 + 12);
                               EXPECT_EQ(e->GetTop(), 20);
                               // Rows are 25 px apart: column 3 sits at 20 + 2 * 25.
                               EXPECT_EQ(Find<TEdit>(f, "runtime_rlre_Edit3")->GetTop(), 20 + 50);
                               e->SetText("Ethyl alcohol");
                               f->SetActiveControl(e);
                               Driver.PostPressKey(VK_RETURN);
                           });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(v->GetElem(1, 2), "Ethyl alcohol");
    // The host grows to fit: width 10 + 200 + L + 28, height 20 + 3 * 25 + 38 = 133. Its caption
    // is kept.
    EXPECT_EQ(host.GetWidth(), 10 + 200 + L + 28);
    EXPECT_EQ(host.GetHeight(), 20 + 3 * 25 + 38);
    EXPECT_EQ(host.GetCaption(), "Compound");
    // Once the dialog closes, the controls it added are gone from the host again.
    EXPECT_EQ(RuntimeComponents(&host), 0);
    EXPECT_EQ(host.GetComponentCount(), 0);
}

TEST_F(ReportListDialogTest, AnImpossibleDateFailsAndLeavesNothingBehind) {
    // The d after the bracket marks a date column; "dd.MM.yyyy" is the picker format.
    v->SetColumnFormat(1, "[ddd.MM.yyyy]");
    v->SetElem(1, 4, "31.02.2023");
    const int owned = v->GetComponentCount();
    // The impossible stored date throws before any modal loop starts, so Run is not needed and
    // nothing waits for an idle handler.
    EXPECT_THROW(v->EditRowEntries(4, 0, 0), EConvertError);
    EXPECT_EQ(v->GetComponentCount(), owned);
    EXPECT_EQ(Screen()->GetActiveForm(), main.get());
}

TEST(RLDateTimeText, ReadsTheTokensOfThePickerFormat) {
    const auto saved = NowSource;
    // Fixes the current moment, so the century chosen for two-digit years ("23", "80") does not
    // depend on the clock. The saved source is restored at the end.
    NowSource = [] { return EncodeDate(2026, 6, 1); };
    struct Case {
        const char* Text;
        const char* Format;
        bool Ok;
        TDateTime Value;
    };
    const Case cases[] = {
        {"14.07.2023", "dd.MM.yyyy", true, EncodeDate(2023, 7, 14)},
        {"Jul 4, 23", "MMM d, yy", true, EncodeDate(2023, 7, 4)},
        {"4 july 80", "d MMMM yy", true, EncodeDate(1980, 7, 4)},
        {"Friday, 14 July 2023", "dddd, d MMMM yyyy", true, EncodeDate(2023, 7, 14)},
        {"03:05:09 pm", "hh:mm:ss tt", true, EncodeTime(15, 5, 9, 0)},
        {"12:00 am", "hh:mm tt", true, 0},
        {"12:30 p", "h:m t", true, EncodeTime(12, 30, 0, 0)},
        {"23h07", "HH'h'mm", true, EncodeTime(23, 7, 0, 0)},
        {"it's 9", "'it''s' H", true, EncodeTime(9, 0, 0, 0)},
        {"2023-07-14T08:00", "yyyy-MM-dd'T'HH:mm", true, EncodeDateTime(2023, 7, 14, 8, 0, 0, 0)},
        {"14-07-2023", "dd.MM.yyyy", false, 0},
        {"ab.07.2023", "dd.MM.yyyy", false, 0},
        {"2023", "yyy", false, 0},
        {"Jux 4", "MMM d", false, 0},
        {"", "", true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.Text) + " / " + k.Format);
        TDateTime v = -1;
        EXPECT_EQ(ReadRLDateTime(k.Text, k.Format, v), k.Ok);
        EXPECT_NEAR(v, k.Value, 1e-9);
    }
    TDateTime v = 0;
    // Text that matches the format but names no real date or time throws EConvertError instead of
    // returning false.
    EXPECT_THROW(ReadRLDateTime("31.02.2023", "dd.MM.yyyy", v), EConvertError);
    EXPECT_THROW(ReadRLDateTime("25:00", "HH:mm", v), EConvertError);
    NowSource = saved;
}

TEST(RLDateTimeText, WritesWhatItReadsAndShowsTheSameInThePicker) {
    const TDateTime t = EncodeDateTime(2023, 7, 14, 15, 5, 9, 0);
    for (const char* f : {"dd.MM.yyyy", "yyyy-MM-dd HH:mm:ss", "dddd, d MMMM yyyy h:mm tt",
                          "MMM d, yyyy 'at' hh:mm t", "ddd dd/MM/yyyy"}) {
        SCOPED_TRACE(f);
        const std::string text = FormatRLDateTime(f, t);
        TDateTime back = 0;
        ASSERT_TRUE(ReadRLDateTime(text, f, back)) << text;
        EXPECT_EQ(FormatRLDateTime(f, back), text);
        // RLDateTimeDisplayFormat turns the picker format into one that FormatDateTime renders to
        // the same text, so the picker shows what the cell stores.
        EXPECT_EQ(FormatDateTime(RLDateTimeDisplayFormat(f), t), text);
    }
    // h gives the hour without a leading zero and tt a lower-case am/pm mark: 15:05 becomes "3:05
    // pm".
    EXPECT_EQ(FormatRLDateTime("dddd, d MMMM yyyy h:mm tt", t), "Friday, 14 July 2023 3:05 pm");
}
