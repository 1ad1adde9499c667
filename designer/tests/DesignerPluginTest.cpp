// The Designer plugin: QUiLoader finds every component through it, and a .ui file with a meter and a
// formula control loads with the values the file sets.
#include <QApplication>
#include <QFile>
#include <QUiLoader>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One application for the whole run. It is never destroyed: at exit the plugin's libraries may be
// unloaded before a static application would be.
QApplication& App() {
    static int argc = 1;
    static char name[] = "qyxdesigner_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::unique_ptr<QUiLoader> Loader() {
    App();
    auto loader = std::make_unique<QUiLoader>();
    loader->clearPluginPaths();
    loader->addPluginPath(QStringLiteral(QYX_DESIGNER_PLUGIN_DIR));
    return loader;
}

} // namespace

TEST(DesignerPluginTest, OffersEveryComponent) {
    const QStringList names = Loader()->availableWidgets();
    for (const char* c : {"QyxMeterWidget", "QyxNumLabWidget", "QyxProgBarWidget", "QyxGradFillWidget", "QyxNumIOWidget",
                          "QyxRasterLabWidget", "QyxMarkSelWidget", "QyxThumbnailsWidget", "QyxMolFormWidget",
                          "QyxChemGraphWidget", "QyxGeoMapWidget"}) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(names.contains(QStringLiteral("qyx::") + QLatin1String(c)));
    }
}

TEST(DesignerPluginTest, UiFileLoadsWithItsValues) {
    auto loader = Loader();
    QFile file(QStringLiteral(QYX_DESIGNER_TEST_DATA "/instrument.ui"));
    ASSERT_TRUE(file.open(QFile::ReadOnly));
    std::unique_ptr<QWidget> panel(loader->load(&file));
    ASSERT_NE(panel, nullptr) << loader->errorString().toStdString();
    panel->show();
    QApplication::processEvents();

    QWidget* meter = panel->findChild<QWidget*>(QStringLiteral("pressure"));
    ASSERT_NE(meter, nullptr);
    EXPECT_DOUBLE_EQ(meter->property("maximum").toDouble(), 16.0);
    EXPECT_DOUBLE_EQ(meter->property("value").toDouble(), 7.5);
    EXPECT_EQ(meter->property("caption").toString(), QStringLiteral("bar"));

    QWidget* formula = panel->findChild<QWidget*>(QStringLiteral("formula"));
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->property("formula").toString(), QStringLiteral("C6H12O6"));
    // The hosted controls were laid out and paint something other than the window colour.
    EXPECT_GT(meter->width(), 0);
    const QImage picture = meter->grab().toImage();
    bool varied = false;
    for (int x = 0; x < picture.width() && !varied; x += 3)
        varied = picture.pixel(x, picture.height() / 2) != picture.pixel(0, 0);
    EXPECT_TRUE(varied);
}
