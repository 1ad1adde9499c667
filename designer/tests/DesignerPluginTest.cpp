// The Designer plugin: QUiLoader finds every component through it, and a .ui file with a meter and a
// formula control loads with the values the file sets.
#include <QApplication>
#include <QColor>
#include <QVariant>
#include <QFile>
#include <QUiLoader>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One application for the whole run. It is never destroyed: at exit the plugin's libraries may be
// unloaded before a static application would be.
QApplication& App() {
    // argc and argv are static because QApplication keeps referring to them for its whole life;
    // locals would dangle once App returns.
    static int argc = 1;
    static char name[] = "qyxdesigner_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Each test gets a fresh loader; App() runs first because widgets can be created only after a
// QApplication exists.
std::unique_ptr<QUiLoader> Loader() {
    App();
    auto loader = std::make_unique<QUiLoader>();
    // With the default plugin paths cleared, the loader finds only the plugin in
    // QYX_DESIGNER_PLUGIN_DIR and not one installed elsewhere.
    loader->clearPluginPaths();
    loader->addPluginPath(QStringLiteral(QYX_DESIGNER_PLUGIN_DIR));
    return loader;
}

} // namespace

TEST(DesignerPluginTest, OffersEveryComponent) {
    // The names come back qualified with the qyx:: namespace, so each is checked in that form.
    const QStringList names = Loader()->availableWidgets();
    for (const char* c : {"QyxMeterWidget", "QyxNumLabWidget", "QyxProgBarWidget", "QyxGradFillWidget", "QyxNumIOWidget",
                          "QyxRasterLabWidget", "QyxMarkSelWidget", "QyxThumbnailsWidget", "QyxMolFormWidget",
                          "QyxChemGraphWidget", "QyxGeoMapWidget", "QyxGeoAtlasWidget", "QyxReportListWidget",
                          "QyxNTabEdWidget", "QyxColSelWidget"}) {
        // This tags a failure with the class name, since one loop checks all fifteen names.
        SCOPED_TRACE(c);
        EXPECT_TRUE(names.contains(QStringLiteral("qyx::") + QLatin1String(c)));
    }
}

TEST(DesignerPluginTest, UiFileLoadsWithItsValues) {
    auto loader = Loader();
    // QYX_DESIGNER_TEST_DATA is pasted beside a string literal, so it must expand to a string
    // literal itself.
    QFile file(QStringLiteral(QYX_DESIGNER_TEST_DATA "/instrument.ui"));
    ASSERT_TRUE(file.open(QFile::ReadOnly));
    // load is given no parent, so the unique_ptr deletes the panel, and with it every widget that
    // the file created.
    std::unique_ptr<QWidget> panel(loader->load(&file));
    ASSERT_NE(panel, nullptr) << loader->errorString().toStdString();
    panel->show();
    // Showing the panel and processing events lets the layouts run, so the meter has a size before
    // it is grabbed.
    QApplication::processEvents();

    // The widget is found by the objectName from the .ui file and typed as QWidget, so every check
    // goes through the property system.
    QWidget* meter = panel->findChild<QWidget*>(QStringLiteral("pressure"));
    ASSERT_NE(meter, nullptr);
    // instrument.ui sets maximum 16, value 7.5 and caption "bar" on the meter.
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
    // This samples every third pixel of the middle row against the top-left pixel; for a width of
    // 200 it samples x = 0, 3, ..., 198, and an image of one colour fails.
    for (int x = 0; x < picture.width() && !varied; x += 3)
        varied = picture.pixel(x, picture.height() / 2) != picture.pixel(0, 0);
    EXPECT_TRUE(varied);
}

TEST(DesignerPluginTest, TableAndAtlasPropertiesReachTheirComponents) {
    auto loader = Loader();
    struct TCase {
        const char* Class;
        const char* Property;
        QVariant Value;
    };
    const TCase cases[] = {
        {"QyxReportListWidget", "columns", 5},
        {"QyxReportListWidget", "commonHeader", QStringLiteral("Stations \u00b0C")},
        {"QyxReportListWidget", "shadedColor", QColor(200, 220, 240)},
        {"QyxNTabEdWidget", "rows", 12},
        {"QyxNTabEdWidget", "attributeRowVisible", true},
        {"QyxNTabEdWidget", "comment", QStringLiteral("Periods 2 and 3")},
        {"QyxGeoAtlasWidget", "outlineColor", QColor(255, 255, 0)},
        {"QyxGeoAtlasWidget", "toolPanelVisible", false},
        {"QyxColSelWidget", "selectedColor", QColor(0, 128, 0)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Class) + "." + c.Property);
        // createWidget with the qualified name goes through the plugin just as a .ui file would,
        // and creates the widget without a parent.
        std::unique_ptr<QWidget> w(loader->createWidget(QStringLiteral("qyx::") + QLatin1String(c.Class)));
        ASSERT_NE(w, nullptr);
        // setProperty returns true only for a declared Q_PROPERTY; a misspelt name would add a
        // dynamic property and return false.
        ASSERT_TRUE(w->setProperty(c.Property, c.Value));
        // The value is read back through the getter, so it must survive the round trip through the
        // component; one example is the degree sign in the header text.
        EXPECT_EQ(w->property(c.Property), c.Value);
    }
}
