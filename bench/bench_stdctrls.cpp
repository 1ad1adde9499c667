// Key-to-repaint cost of the text controls: one typed character (alternately a letter and Backspace)
// dispatched, handled and painted, in an edit holding a 10,000-character line and in memos of 10^2,
// 10^4 and 10^5 lines (typing into a middle line). The baseline beside each is the same control
// repainted whole after the same key, which is what a control without partial repainting pays.
#include <qyx/platform/Edit.h>
#include <qyx/platform/Memo.h>
#include <qyx/platform/TestDriver.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace qyx;

namespace {

struct TScene {
    TTestDriver Driver;
    std::unique_ptr<TForm> Form;
    TCustomEdit* Edit = nullptr;

    explicit TScene(int Lines) {
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 420, 320);
        if (Lines == 0) {
            Edit = new TEdit(Form.get());
            Edit->SetBounds(10, 10, 400, 21);
        } else {
            auto* memo = new TMemo(Form.get());
            memo->SetBounds(10, 10, 400, 300);
            memo->SetScrollBars(ssVertical);
            std::string text;
            for (int i = 0; i < Lines; ++i) text += "line " + std::to_string(i) + " of the measurement log\r\n";
            memo->SetText(text);
            Edit = memo;
        }
        Edit->SetParent(Form.get());
        Form->Show();
        Edit->SetFocus();
        if (Lines == 0) {
            Edit->SetText(std::string(10000, 'x'));
            Edit->SetSelStart(5000);
        } else {
            Edit->SetSelStart(0);
            // The caret into the middle line, scrolled into view.
            static_cast<TMemo*>(Edit)->SetCaretPos({5, Lines / 2});
        }
        Driver.ProcessMessages();
    }
    /// One key: a letter, then Backspace on the next call, so the text keeps its size.
    void Key(bool& Letter, bool WholeRepaint) {
        Driver.PressKey(Letter ? 'A' : VK_BACK);
        Letter = !Letter;
        if (WholeRepaint) Edit->Repaint();
    }
};

void Run(benchmark::State& State, bool WholeRepaint) {
    TScene scene(static_cast<int>(State.range(0)));
    bool letter = true;
    for (auto _ : State) scene.Key(letter, WholeRepaint);
    State.SetItemsProcessed(State.iterations());
}

void BM_EditLine10000_Key(benchmark::State& State) { Run(State, false); }
void BM_EditLine10000_KeyWholeRepaint(benchmark::State& State) { Run(State, true); }
void BM_Memo_Key(benchmark::State& State) { Run(State, false); }
void BM_Memo_KeyWholeRepaint(benchmark::State& State) { Run(State, true); }

} // namespace

BENCHMARK(BM_EditLine10000_Key)->Arg(0);
BENCHMARK(BM_EditLine10000_KeyWholeRepaint)->Arg(0);
BENCHMARK(BM_Memo_Key)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Memo_KeyWholeRepaint)->Arg(100)->Arg(10000)->Arg(100000);

BENCHMARK_MAIN();
