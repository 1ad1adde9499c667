// A shown form holding one TNTabEd at (0, 0), counting its events, with helpers to press cells and to
// answer its popup menus.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <qyx/QYX_ntabed.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/Menus.h>
#include <qyx/platform/TestDriver.h>

namespace qyxtest {

class NTabEdFixture : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<qyx::TForm>(nullptr);
        form->SetBorderStyle(qyx::bsNone);
        form->SetBounds(0, 0, 460, 320);
        ed = new qyx::TNTabEd(form.get());
        ed->SetParent(form.get());
        ed->SetBounds(0, 0, 440, 300);
        ed->OnChange = [this](qyx::TObject*) { ++changes; };
        ed->OnChangeSetup = [this](qyx::TObject*) { ++setups; };
        form->Show();
        ed->SetFocus();
        Driver.ProcessMessages();
        // Each built-in menu, as it opens, notes its letter and is answered with the next answer.
        auto load = ed->GetDataMenu()->OnPopup;
        ed->GetDataMenu()->OnPopup = [this, load](qyx::TObject* S) {
            if (load) load(S);
            Answer("D");
        };
        ed->GetHeaderMenu()->OnPopup = [this](qyx::TObject*) { Answer("H"); };
    }
    /// Notes a menu's opening and posts the next answer (a cancel when none is left).
    void Answer(const std::string& Letter) {
        opened += Letter;
        qyx::TMenuItem* next = nullptr;
        if (!answers.empty()) {
            next = answers.front();
            answers.erase(answers.begin());
        }
        Driver.PostMenuChoice(next);
    }
    /// The centre of a grid cell (grid numbers).
    qyx::TPoint Centre(int GCol, int GRow) const {
        const qyx::TRect r = ed->CellRect(GCol, GRow);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    void ClickCell(int GCol, int GRow, qyx::TShiftState Shift = {}) {
        const qyx::TPoint p = Centre(GCol, GRow);
        Driver.Click(ed, p.x, p.y, qyx::mbLeft, Shift);
    }
    /// A right click on a grid cell; the menus that open are answered with Items in turn.
    void RightClickChoosing(int GCol, int GRow, std::vector<qyx::TMenuItem*> Items) {
        answers = std::move(Items);
        const qyx::TPoint p = Centre(GCol, GRow);
        Driver.Click(ed, p.x, p.y, qyx::mbRight);
    }
    void RightClickChoosing(int GCol, int GRow, qyx::TMenuItem* Item) {
        RightClickChoosing(GCol, GRow, std::vector<qyx::TMenuItem*>{Item});
    }
    qyx::TMenuItem* DataItem(int K) const {
        return static_cast<qyx::TMenuItem*>(ed->GetDataMenu()->FindComponent("DIt" + std::to_string(K)));
    }
    qyx::TMenuItem* HeaderItem(int K) const {
        return static_cast<qyx::TMenuItem*>(ed->GetHeaderMenu()->FindComponent("HIt" + std::to_string(K)));
    }
    /// Pixels of colour C inside a grid cell.
    int CountInCell(int GCol, int GRow, qyx::TColor C) {
        const qyx::TRect r = ed->CellRect(GCol, GRow);
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) n += Driver.Pixel(ed, x, y) == C ? 1 : 0;
        return n;
    }

    qyx::TTestDriver Driver;
    std::unique_ptr<qyx::TForm> form;
    qyx::TNTabEd* ed = nullptr;
    int changes = 0;
    int setups = 0;
    std::string opened;                     ///< letters of the menus opened (D data, H header)
    std::vector<qyx::TMenuItem*> answers;   ///< choices for the menus still to open
};

} // namespace qyxtest
