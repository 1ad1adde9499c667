// The Designer plugin: one collection offering every visual component in the "Qyx" group, each with
// an icon drawn by the component itself and a tool tip.
#include "QyxDesignerWidgets.h"

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <QIcon>
#include <QPixmap>
#include <QtPlugin>

#include <functional>
#include <memory>
#include <vector>

namespace qyx {

namespace {

/// One component as Designer sees it: its class name, header, description and factory.
class TComponentEntry : public QDesignerCustomWidgetInterface {
public:
    using TFactory = std::function<QWidget*(QWidget*)>;
    // Name arrives already qualified as "qyx::" plus the class; Entry passes the same header for
    // every component.
    TComponentEntry(QString Name, QString Header, QString ToolTip, TFactory Factory)
        : FName(std::move(Name)), FHeader(std::move(Header)), FToolTip(std::move(ToolTip)),
          FFactory(std::move(Factory)) {}

    QString name() const override { return FName; }
    // Every entry lands in the same Designer group.
    QString group() const override { return QStringLiteral("Qyx"); }
    QString toolTip() const override { return FToolTip; }
    // The tool tip doubles as the What's This text.
    QString whatsThis() const override { return FToolTip; }
    QString includeFile() const override { return FHeader; }
    // False, so Designer does not accept child widgets dropped onto these components.
    bool isContainer() const override { return false; }
    bool isInitialized() const override { return FInitialized; }
    // Installs the Qt backend before reporting initialized; createWidget and icon install it too,
    // so none of them depends on initialize having run first.
    void initialize(QDesignerFormEditorInterface*) override {
        InstallQtBackend();
        FInitialized = true;
    }
    QWidget* createWidget(QWidget* Parent) override {
        InstallQtBackend();
        return FFactory(Parent);
    }
    // FIcon is mutable so this const method can build the picture once and return the cached icon
    // on later calls.
    QIcon icon() const override {
        // The component's own picture at its first size, scaled to an icon.
        if (FIcon.isNull()) {
            InstallQtBackend();
            // The sample has no parent and is deleted when this block ends, after its picture is
            // taken.
            std::unique_ptr<QWidget> sample(FFactory(nullptr));
            sample->resize(sample->sizeHint());
            // Scaled to fit 32 by 32 keeping proportions, so a 240 by 180 grab becomes 32 by 24.
            FIcon = QIcon(sample->grab().scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        return FIcon;
    }
    // The class is "qyx::" plus the part after the last "::", and the object name is that part in
    // lower case: "qyx::QyxMeterWidget" gives class "qyx::QyxMeterWidget" and name
    // "qyxmeterwidget".
    QString domXml() const override {
        return QStringLiteral("<ui language=\"c++\"><widget class=\"qyx::%1\" name=\"%2\"/></ui>")
            .arg(FName.section(QStringLiteral("::"), -1), FName.section(QStringLiteral("::"), -1).toLower());
    }

private:
    QString FName, FHeader, FToolTip;
    TFactory FFactory;
    bool FInitialized = false;
    mutable QIcon FIcon;
};

// Entries are created with new and owned by the collection, which deletes them; the factory makes
// a W with the parent Designer passes.
template <typename W> TComponentEntry* Entry(const char* Class, const char* ToolTip) {
    return new TComponentEntry(QStringLiteral("qyx::") + QLatin1String(Class),
                               QStringLiteral("QyxDesignerWidgets.h"), QString::fromUtf8(ToolTip),
                               [](QWidget* Parent) { return new W(Parent); });
}

} // namespace

/// The plugin object Designer and QUiLoader load.
class QyxDesignerCollection : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit QyxDesignerCollection(QObject* Parent = nullptr) : QObject(Parent) {
        // Fifteen entries, one per widget class; customWidgets returns them in this order.
        FEntries = {
            Entry<QyxMeterWidget>("QyxMeterWidget", "Analog panel meter"),
            Entry<QyxNumLabWidget>("QyxNumLabWidget", "Numeric label: a value between a name and a unit"),
            Entry<QyxProgBarWidget>("QyxProgBarWidget", "Progress bar, plain or in a colour gradient"),
            Entry<QyxGradFillWidget>("QyxGradFillWidget", "Gradient fill in stepped colour bands"),
            Entry<QyxNumIOWidget>("QyxNumIOWidget", "Numeric input field in eight number formats"),
            Entry<QyxRasterLabWidget>("QyxRasterLabWidget", "Dot-matrix display"),
            Entry<QyxMarkSelWidget>("QyxMarkSelWidget", "Mark selector"),
            Entry<QyxThumbnailsWidget>("QyxThumbnailsWidget", "Thumbnail strip"),
            Entry<QyxMolFormWidget>("QyxMolFormWidget", "Molecular formula"),
            Entry<QyxChemGraphWidget>("QyxChemGraphWidget", "Structure drawing"),
            Entry<QyxGeoMapWidget>("QyxGeoMapWidget", "Calibrated raster map"),
            Entry<QyxGeoAtlasWidget>("QyxGeoAtlasWidget", "Atlas of calibrated maps at several scales"),
            Entry<QyxReportListWidget>("QyxReportListWidget", "Report list: a table of texts with headers"),
            Entry<QyxNTabEdWidget>("QyxNTabEdWidget", "Numeric table editor"),
            Entry<QyxColSelWidget>("QyxColSelWidget", "Colour selector"),
        };
    }
    // Deletes every entry made by Entry.
    ~QyxDesignerCollection() override { qDeleteAll(FEntries); }
    // Returns the pointers only; the entries stay owned by the collection.
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return FEntries; }

private:
    QList<QDesignerCustomWidgetInterface*> FEntries;
};

} // namespace qyx

#include "QyxDesignerPlugin.moc"
