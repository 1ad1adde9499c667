// Controls hosted in a Qt application's layout through QyxControlHost, with Qt's own loop running.
#include "QtTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

using namespace qyx;
using namespace qyxtest;

namespace {

struct TEmbedWindow {
    std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
    QVBoxLayout* Layout = new QVBoxLayout(Window.get());
    QLabel* Label = new QLabel("A plain Qt label above the hosted controls");

    TEmbedWindow() {
        Layout->setContentsMargins(10, 10, 10, 10);
        Layout->setSpacing(6);
        Label->setFixedHeight(24);
        Layout->addWidget(Label);
    }
};

} // namespace

TEST(QtEmbedTest, HostedControlIsSizedByTheLayoutAndGetsClicks) {
    QYX_REQUIRE_DISPLAY();
    TEmbedWindow w;
    auto* probe = new TProbe(nullptr, clYellow); // no owner: the host owns it
    auto* host = new QyxControlHost(probe);
    host->setStretch(Qt::Horizontal | Qt::Vertical);
    w.Layout->addWidget(host, 1);
    w.Window->resize(400, 300);
    w.Window->show();
    ASSERT_TRUE(WaitExposed(w.Window.get()));
    ASSERT_TRUE(RunQtLoopUntil([&] { return probe->GetWidth() == host->width(); }));

    // Layout: 10 margin on each side; below the 24-pixel label and 6 spacing, the rest.
    EXPECT_EQ(host->width(), 380);
    EXPECT_EQ(host->height(), 300 - 10 - 24 - 6 - 10);
    EXPECT_EQ(probe->GetWidth(), host->width());
    EXPECT_EQ(probe->GetHeight(), host->height());
    EXPECT_EQ(host->sizeHint(), QSize(160, 60));

    // A real click 25/15 pixels into the host.
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + WindowId(w.Window.get()) + " " +
                        std::to_string(host->x() + 25) + " " + std::to_string(host->y() + 15) + " click 1"));
    ASSERT_TRUE(RunQtLoopUntil([&] { return !probe->Lines("click").empty(); }));
    EXPECT_EQ(probe->Log[0], "down 0 25 15");
    EXPECT_EQ(probe->Log[1], "up 0 25 15");
    EXPECT_TRUE(probe->Focused());
    EXPECT_TRUE(host->hasFocus());

    // Keys typed into the focused host reach the control.
    probe->Log.clear();
    ASSERT_TRUE(XDoTool("type --delay 40 'x'"));
    ASSERT_TRUE(RunQtLoopUntil([&] { return !probe->Lines("char").empty(); }));
    EXPECT_EQ(probe->Lines("char").front(), "char 120");

    // The window grows: the layout resizes the host and the control follows.
    w.Window->resize(500, 350);
    ASSERT_TRUE(RunQtLoopUntil([&] { return probe->GetWidth() == 480; }));
    EXPECT_EQ(probe->GetHeight(), 350 - 50);

    // The host shows the control's picture; an invalidation made by Qt code is painted from Qt's loop.
    EXPECT_EQ(host->grab().toImage().pixelColor(5, 5), QColor(255, 255, 0));
    probe->SetFill(clAqua);
    EXPECT_TRUE(
        RunQtLoopUntil([&] { return host->grab().toImage().pixelColor(5, 5) == QColor(0, 255, 255); }));
}

TEST(QtEmbedTest, GraphicControlSitsOnAContainerAndTheHostSurvivesItsControl) {
    QYX_REQUIRE_DISPLAY();
    TEmbedWindow w;
    TComponent owner(nullptr);
    auto* graphic = new TGraphicProbe(&owner); // owned elsewhere: the host leaves it alone
    auto* host = new QyxControlHost(graphic);
    host->setStretch(Qt::Horizontal | Qt::Vertical);
    w.Layout->addWidget(host, 1);
    w.Window->resize(300, 200);
    w.Window->show();
    ASSERT_TRUE(WaitExposed(w.Window.get()));
    ASSERT_TRUE(RunQtLoopUntil([&] { return graphic->GetWidth() == host->width(); }));
    EXPECT_NE(graphic->GetParent(), nullptr);
    EXPECT_EQ(graphic->GetHeight(), host->height());

    ASSERT_TRUE(XDoTool("mousemove --sync --window " + WindowId(w.Window.get()) + " " +
                        std::to_string(host->x() + 7) + " " + std::to_string(host->y() + 9) + " click 1"));
    ASSERT_TRUE(RunQtLoopUntil([&] { return !graphic->Log.empty() && graphic->Log.back() == "click"; }));
    EXPECT_EQ(graphic->Log.front(), "down 0 7 9");
    EXPECT_EQ(host->grab().toImage().pixelColor(3, 3), QColor(255, 0, 255));

    // The control goes first; the host stays usable and empty.
    delete graphic;
    EXPECT_EQ(host->control(), nullptr);
    host->update();
    RunQtLoopUntil([] { return false; }, 100);
    delete host;
}

TEST(QtEmbedTest, HostKeepsTheControlsSizeUnlessToldToStretch) {
    QYX_REQUIRE_DISPLAY();
    TEmbedWindow w;
    auto* field = new TProbe(nullptr, clYellow); // 160 x 60
    auto* fixed = new QyxControlHost(field);
    auto* wide = new TProbe(nullptr, clAqua);
    auto* stretched = new QyxControlHost(wide);
    stretched->setStretch(Qt::Horizontal);
    EXPECT_EQ(fixed->stretch(), Qt::Orientations{});
    EXPECT_EQ(stretched->stretch(), Qt::Horizontal);
    w.Layout->addWidget(fixed);
    w.Layout->addWidget(stretched);
    w.Layout->addStretch(1);
    w.Window->resize(500, 400);
    w.Window->show();
    ASSERT_TRUE(WaitExposed(w.Window.get()));
    ASSERT_TRUE(RunQtLoopUntil([&] { return wide->GetWidth() == 480; }));

    EXPECT_EQ(fixed->sizeHint(), QSize(160, 60));
    EXPECT_EQ(fixed->minimumSizeHint(), QSize(160, 60));
    EXPECT_EQ(fixed->size(), QSize(160, 60)); // not a wide strip across the window
    EXPECT_EQ(field->GetWidth(), 160);
    EXPECT_EQ(stretched->size(), QSize(480, 60)); // grows sideways only
    EXPECT_EQ(wide->GetHeight(), 60);

    // The window cannot be made smaller than the controls need.
    EXPECT_GE(w.Window->minimumSizeHint().width(), 160 + 20);
    EXPECT_GE(w.Window->minimumSizeHint().height(), 10 + 24 + 6 + 60 + 6 + 60 + 10);

    // Stretching both ways, then none again.
    stretched->setStretch(Qt::Horizontal | Qt::Vertical);
    EXPECT_EQ(stretched->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    stretched->setStretch({});
    EXPECT_EQ(stretched->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

namespace {

/// Paints its area in a system colour.
class TSysColourProbe : public TCustomControl {
public:
    explicit TSysColourProbe(TColor AFill) : TCustomControl(nullptr), Fill(AFill) { SetBounds(0, 0, 40, 20); }
    void Paint() override {
        GetCanvas()->GetBrush()->SetColor(Fill);
        GetCanvas()->FillRect(GetClientRect());
    }
    TColor Fill;
};

/// Restores the application's palette and the fixed colour table.
struct TPaletteGuard {
    QPalette Saved = QApplication::palette();
    ~TPaletteGuard() {
        SetUseQtPalette(false);
        QApplication::setPalette(Saved);
    }
};

} // namespace

TEST(QtEmbedTest, SystemColoursFollowTheApplicationPaletteOnlyWhenAskedTo) {
    QYX_REQUIRE_DISPLAY();
    TPaletteGuard guard;
    const TColor classicFace = GetSysColor(clBtnFace & 0xFF), classicWindow = GetSysColor(clWindow & 0xFF);
    EXPECT_FALSE(GetUseQtPalette());

    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Button, QColor(40, 44, 52));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(200, 80, 20));
    QApplication::setPalette(dark);

    // Off by default: the fixed table whatever the application's palette.
    EXPECT_EQ(ColorToRGB(clBtnFace), classicFace);
    EXPECT_EQ(ColorToRGB(clWindow), classicWindow);

    TEmbedWindow w;
    auto* face = new QyxControlHost(new TSysColourProbe(clBtnFace));
    w.Layout->addWidget(face);
    w.Window->show();
    ASSERT_TRUE(WaitExposed(w.Window.get()));
    ASSERT_TRUE(RunQtLoopUntil([&] {
        return face->grab().toImage().pixelColor(5, 5) ==
               QColor(GetRValue(classicFace), GetGValue(classicFace), GetBValue(classicFace));
    }));

    // On: the palette's colours, and the hosted control repaints in them.
    SetUseQtPalette(true);
    EXPECT_TRUE(GetUseQtPalette());
    const struct {
        TColor SysColour;
        QColor Expected;
    } mapped[] = {{clBtnFace, QColor(40, 44, 52)},
                  {clWindow, QColor(30, 30, 30)},
                  {clWindowText, QColor(230, 230, 230)},
                  {clHighlight, QColor(200, 80, 20)}};
    for (const auto& m : mapped) {
        SCOPED_TRACE(m.SysColour & 0xFF);
        const TColor rgb = ColorToRGB(m.SysColour);
        EXPECT_EQ(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)), m.Expected);
    }
    EXPECT_TRUE(
        RunQtLoopUntil([&] { return face->grab().toImage().pixelColor(5, 5) == QColor(40, 44, 52); }));

    // A later palette change is followed.
    dark.setColor(QPalette::Button, QColor(90, 20, 20));
    QApplication::setPalette(dark);
    EXPECT_TRUE(RunQtLoopUntil([&] { return ColorToRGB(clBtnFace) == RGB(90, 20, 20); }));
    EXPECT_TRUE(
        RunQtLoopUntil([&] { return face->grab().toImage().pixelColor(5, 5) == QColor(90, 20, 20); }));

    // Off again: the classic table is back.
    SetUseQtPalette(false);
    EXPECT_EQ(ColorToRGB(clBtnFace), classicFace);
    EXPECT_EQ(ColorToRGB(clWindow), classicWindow);
    EXPECT_TRUE(RunQtLoopUntil([&] {
        return face->grab().toImage().pixelColor(5, 5) ==
               QColor(GetRValue(classicFace), GetGValue(classicFace), GetBValue(classicFace));
    }));
}
