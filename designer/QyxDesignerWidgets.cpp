// The Designer widgets: each property reads and writes its component's property, converting texts
// between UTF-8 and code page 1252 and colours between QColor and TColor.
#include "QyxDesignerWidgets.h"

#include <qyx/QYX_ChemGrph.h>
#include <qyx/QYX_Colsel.h>
#include <qyx/QYX_Meter.h>
#include <qyx/QYX_NumIO.h>
#include <qyx/QYX_NumLab.h>
#include <qyx/QYX_ProgBar.h>
#include <qyx/QYX_RasterLab.h>
#include <qyx/QYX_Thumbnails.h>
#include <qyx/QYX_cform.h>
#include <qyx/QYX_cstruct.h>
#include <qyx/QYX_geoatlas.h>
#include <qyx/QYX_geomap.h>
#include <qyx/QYX_gradfl.h>
#include <qyx/QYX_marksel.h>
#include <qyx/QYX_ntabed.h>
#include <qyx/QYX_replist.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/TextFile.h>

namespace qyx {

namespace {

// Components hold texts in code page 1252; this turns them into UTF-8 before building the QString.
QString ToQt(const std::string& S) {
    return QString::fromStdString(Cp1252ToUtf8(S));
}
// The reverse path: QString to UTF-8, then to code page 1252 for the component.
std::string FromQt(const QString& S) {
    return Utf8ToCp1252(S.toStdString());
}
// ColorToRGB first resolves C to a plain RGB value, whose three channels then build the QColor.
QColor ToQt(TColor C) {
    const TColor rgb = ColorToRGB(C);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
// Only red, green and blue pass; the alpha channel of C is dropped.
TColor FromQt(const QColor& C) {
    return RGB(uint8_t(C.red()), uint8_t(C.green()), uint8_t(C.blue()));
}

/// A new component of type T sized for a first placement in a form.
template <typename T> T* Make(int Width, int Height) {
    // Created without a parent at position 0,0 with the given size; each widget constructor below
    // hands the pointer straight to QyxControlHost.
    auto* c = new T(nullptr);
    c->SetBounds(0, 0, Width, Height);
    return c;
}

} // namespace

// A meter of 240 by 180; every widget below follows this pattern, with an accessor that casts
// control() back to the type given to Make.
QyxMeterWidget::QyxMeterWidget(QWidget* Parent) : QyxControlHost(Make<TMeter>(240, 180), Parent) {}
// The static_cast holds because the constructor made a TMeter.
TMeter* QyxMeterWidget::meter() const { return static_cast<TMeter*>(control()); }
double QyxMeterWidget::value() const { return meter()->GetValue(); }
void QyxMeterWidget::setValue(double V) { meter()->SetValue(V); }
double QyxMeterWidget::minimum() const { return meter()->GetMeterMinValue(); }
void QyxMeterWidget::setMinimum(double V) { meter()->SetMeterMinValue(V); }
double QyxMeterWidget::maximum() const { return meter()->GetMeterMaxValue(); }
void QyxMeterWidget::setMaximum(double V) { meter()->SetMeterMaxValue(V); }
double QyxMeterWidget::thresholdLow() const { return meter()->GetThresholdLow(); }
void QyxMeterWidget::setThresholdLow(double V) { meter()->SetThresholdLow(V); }
double QyxMeterWidget::thresholdHigh() const { return meter()->GetThresholdHigh(); }
void QyxMeterWidget::setThresholdHigh(double V) { meter()->SetThresholdHigh(V); }
int QyxMeterWidget::decimalPlaces() const { return meter()->GetMeterDecPlaces(); }
void QyxMeterWidget::setDecimalPlaces(int V) { meter()->SetMeterDecPlaces(V); }
// Texts pass through ToQt and FromQt, so Designer edits UTF-8 while the meter stores code page
// 1252.
QString QyxMeterWidget::caption() const { return ToQt(meter()->GetCaption()); }
void QyxMeterWidget::setCaption(const QString& V) { meter()->SetCaption(FromQt(V)); }
// Colours pass through ColorToRGB on the way out and lose alpha on the way in.
QColor QyxMeterWidget::backgroundColor() const { return ToQt(meter()->GetColorBakG()); }
void QyxMeterWidget::setBackgroundColor(const QColor& V) { meter()->SetColorBakG(FromQt(V)); }

// A numeric label of 200 by 24.
QyxNumLabWidget::QyxNumLabWidget(QWidget* Parent) : QyxControlHost(Make<TNumLab>(200, 24), Parent) {}
TNumLab* QyxNumLabWidget::label() const { return static_cast<TNumLab*>(control()); }
double QyxNumLabWidget::value() const { return label()->GetValue(); }
void QyxNumLabWidget::setValue(double V) { label()->SetValue(V); }
int QyxNumLabWidget::precision() const { return label()->GetPrecision(); }
void QyxNumLabWidget::setPrecision(int V) { label()->SetPrecision(V); }
QString QyxNumLabWidget::leftText() const { return ToQt(label()->GetLeftText()); }
void QyxNumLabWidget::setLeftText(const QString& V) { label()->SetLeftText(FromQt(V)); }
QString QyxNumLabWidget::rightText() const { return ToQt(label()->GetRightText()); }
void QyxNumLabWidget::setRightText(const QString& V) { label()->SetRightText(FromQt(V)); }

// A progress bar of 200 by 24.
QyxProgBarWidget::QyxProgBarWidget(QWidget* Parent) : QyxControlHost(Make<TProgBar>(200, 24), Parent) {}
TProgBar* QyxProgBarWidget::bar() const { return static_cast<TProgBar*>(control()); }
double QyxProgBarWidget::value() const { return bar()->GetValue(); }
void QyxProgBarWidget::setValue(double V) { bar()->SetValue(V); }
double QyxProgBarWidget::minimum() const { return bar()->GetMin(); }
void QyxProgBarWidget::setMinimum(double V) { bar()->SetMin(V); }
double QyxProgBarWidget::maximum() const { return bar()->GetMax(); }
void QyxProgBarWidget::setMaximum(double V) { bar()->SetMax(V); }
bool QyxProgBarWidget::colorGradient() const { return bar()->GetShowColorGradient(); }
void QyxProgBarWidget::setColorGradient(bool V) { bar()->SetShowColorGradient(V); }
QColor QyxProgBarWidget::colorMin() const { return ToQt(bar()->GetColorMin()); }
void QyxProgBarWidget::setColorMin(const QColor& V) { bar()->SetColorMin(FromQt(V)); }
QColor QyxProgBarWidget::colorMax() const { return ToQt(bar()->GetColorMax()); }
void QyxProgBarWidget::setColorMax(const QColor& V) { bar()->SetColorMax(FromQt(V)); }

// A gradient fill of 200 by 40; colorCount maps to the component's NrColors.
QyxGradFillWidget::QyxGradFillWidget(QWidget* Parent) : QyxControlHost(Make<TGradFill>(200, 40), Parent) {}
TGradFill* QyxGradFillWidget::fill() const { return static_cast<TGradFill*>(control()); }
QColor QyxGradFillWidget::colorFirst() const { return ToQt(fill()->GetColorFirst()); }
void QyxGradFillWidget::setColorFirst(const QColor& V) { fill()->SetColorFirst(FromQt(V)); }
QColor QyxGradFillWidget::colorLast() const { return ToQt(fill()->GetColorLast()); }
void QyxGradFillWidget::setColorLast(const QColor& V) { fill()->SetColorLast(FromQt(V)); }
int QyxGradFillWidget::colorCount() const { return fill()->GetNrColors(); }
void QyxGradFillWidget::setColorCount(int V) { fill()->SetNrColors(V); }

// The numeric field is a TNumIO2, 200 by 24.
QyxNumIOWidget::QyxNumIOWidget(QWidget* Parent) : QyxControlHost(Make<TNumIO2>(200, 24), Parent) {}
TNumIO2* QyxNumIOWidget::field() const { return static_cast<TNumIO2*>(control()); }
double QyxNumIOWidget::value() const { return field()->GetValue(); }
void QyxNumIOWidget::setValue(double V) { field()->SetValue(V); }
double QyxNumIOWidget::rangeLow() const { return field()->GetRangeLow(); }
void QyxNumIOWidget::setRangeLow(double V) { field()->SetRangeLow(V); }
double QyxNumIOWidget::rangeHigh() const { return field()->GetRangeHigh(); }
void QyxNumIOWidget::setRangeHigh(double V) { field()->SetRangeHigh(V); }
QString QyxNumIOWidget::leftText() const { return ToQt(field()->GetLeftText()); }
void QyxNumIOWidget::setLeftText(const QString& V) { field()->SetLeftText(FromQt(V)); }
QString QyxNumIOWidget::rightText() const { return ToQt(field()->GetRightText()); }
void QyxNumIOWidget::setRightText(const QString& V) { field()->SetRightText(FromQt(V)); }

// A dot-matrix display of 240 by 40.
QyxRasterLabWidget::QyxRasterLabWidget(QWidget* Parent) : QyxControlHost(Make<TRasterLab>(240, 40), Parent) {}
TRasterLab* QyxRasterLabWidget::label() const { return static_cast<TRasterLab*>(control()); }
QString QyxRasterLabWidget::text() const { return ToQt(label()->GetText()); }
void QyxRasterLabWidget::setText(const QString& V) { label()->SetText(FromQt(V)); }
int QyxRasterLabWidget::dotSize() const { return label()->GetDotSize(); }
void QyxRasterLabWidget::setDotSize(int V) { label()->SetDotSize(V); }
QColor QyxRasterLabWidget::colorDotOn() const { return ToQt(label()->GetColorDotOn()); }
void QyxRasterLabWidget::setColorDotOn(const QColor& V) { label()->SetColorDotOn(FromQt(V)); }

// A mark selector of 200 by 100.
QyxMarkSelWidget::QyxMarkSelWidget(QWidget* Parent) : QyxControlHost(Make<TMarkSel>(200, 100), Parent) {}
TMarkSel* QyxMarkSelWidget::selector() const { return static_cast<TMarkSel*>(control()); }
int QyxMarkSelWidget::selected() const { return selector()->GetSelected(); }
void QyxMarkSelWidget::setSelected(int V) { selector()->SetSelected(V); }
int QyxMarkSelWidget::columns() const { return selector()->GetNrOfColumns(); }
void QyxMarkSelWidget::setColumns(int V) { selector()->SetNrOfColumns(V); }

// A thumbnail strip of 300 by 200.
QyxThumbnailsWidget::QyxThumbnailsWidget(QWidget* Parent) : QyxControlHost(Make<TThumbnails>(300, 200), Parent) {}
TThumbnails* QyxThumbnailsWidget::strip() const { return static_cast<TThumbnails*>(control()); }
int QyxThumbnailsWidget::minimum() const { return strip()->GetMin(); }
void QyxThumbnailsWidget::setMinimum(int V) { strip()->SetMin(V); }
int QyxThumbnailsWidget::maximum() const { return strip()->GetMax(); }
void QyxThumbnailsWidget::setMaximum(int V) { strip()->SetMax(V); }
int QyxThumbnailsWidget::slideSize() const { return strip()->GetSlideSize(); }
void QyxThumbnailsWidget::setSlideSize(int V) { strip()->SetSlideSize(V); }

// A formula of 200 by 30.
QyxMolFormWidget::QyxMolFormWidget(QWidget* Parent) : QyxControlHost(Make<TMolForm>(200, 30), Parent) {}
TMolForm* QyxMolFormWidget::formulaControl() const { return static_cast<TMolForm*>(control()); }
// Reads through GetFormulaText but writes through SetMolFormula, two different component calls.
QString QyxMolFormWidget::formula() const { return ToQt(formulaControl()->GetFormulaText()); }
void QyxMolFormWidget::setFormula(const QString& V) { formulaControl()->SetMolFormula(FromQt(V)); }
QColor QyxMolFormWidget::textColor() const { return ToQt(formulaControl()->GetColorTxt()); }
void QyxMolFormWidget::setTextColor(const QColor& V) { formulaControl()->SetColorTxt(FromQt(V)); }
bool QyxMolFormWidget::showAsText() const { return formulaControl()->GetShowAsText(); }
void QyxMolFormWidget::setShowAsText(bool V) { formulaControl()->SetShowAsText(V); }

// A structure drawing of 240 by 200.
QyxChemGraphWidget::QyxChemGraphWidget(QWidget* Parent) : QyxControlHost(Make<TChemGraph>(240, 200), Parent) {}
TChemGraph* QyxChemGraphWidget::graph() const { return static_cast<TChemGraph*>(control()); }
// Returns the stored path, not anything read back from the structure.
QString QyxChemGraphWidget::molFile() const { return FMolFile; }
void QyxChemGraphWidget::setMolFile(const QString& V) {
    // The path is stored first, so molFile returns it even when the file is missing or cannot be
    // read.
    FMolFile = V;
    // The path goes in as the UTF-8 bytes from toStdString, not through the code page conversion
    // used for texts.
    const std::string name = V.toStdString();
    // An empty or missing path leaves the current structure untouched.
    if (name.empty() || !FileExists(name)) return;
    TextFile f;
    AssignFile(f, name);
    // If the file cannot be opened for reading, the structure also stays as it was.
    if (!TryReset(f)) return;
    // Reads the MDL mol file into the graph's structure; the file is closed afterwards.
    graph()->GetStructure()->ReadFromMDLMolFile(f);
    CloseFile(f);
}
QColor QyxChemGraphWidget::moleculeColor() const { return ToQt(graph()->GetColorStructure()); }
void QyxChemGraphWidget::setMoleculeColor(const QColor& V) { graph()->SetColorStructure(FromQt(V)); }
int QyxChemGraphWidget::maxBondLength() const { return graph()->GetMaxBondLeng(); }
void QyxChemGraphWidget::setMaxBondLength(int V) { graph()->SetMaxBondLeng(V); }

// A map of 320 by 240.
QyxGeoMapWidget::QyxGeoMapWidget(QWidget* Parent) : QyxControlHost(Make<TGeoMap>(320, 240), Parent) {}
TGeoMap* QyxGeoMapWidget::map() const { return static_cast<TGeoMap*>(control()); }
double QyxGeoMapWidget::magnification() const { return map()->GetMagnification(); }
void QyxGeoMapWidget::setMagnification(double V) { map()->SetMagnification(V); }
QColor QyxGeoMapWidget::graticuleColor() const { return ToQt(map()->GetColorGraticule()); }
void QyxGeoMapWidget::setGraticuleColor(const QColor& V) { map()->SetColorGraticule(FromQt(V)); }

// A report list of 320 by 200.
QyxReportListWidget::QyxReportListWidget(QWidget* Parent) : QyxControlHost(Make<TReportListView>(320, 200), Parent) {}
TReportListView* QyxReportListWidget::view() const { return static_cast<TReportListView*>(control()); }
int QyxReportListWidget::columns() const { return view()->GetNrCols(); }
void QyxReportListWidget::setColumns(int V) { view()->SetNrCols(V); }
int QyxReportListWidget::rows() const { return view()->GetNrRows(); }
void QyxReportListWidget::setRows(int V) { view()->SetNrRows(V); }
QString QyxReportListWidget::commonHeader() const { return ToQt(view()->GetCommonHeader()); }
void QyxReportListWidget::setCommonHeader(const QString& V) { view()->SetCommonHeader(FromQt(V)); }
bool QyxReportListWidget::commonHeaderVisible() const { return view()->GetCommonHeaderVisible(); }
void QyxReportListWidget::setCommonHeaderVisible(bool V) { view()->SetCommonHeaderVisible(V); }
// shadingPattern is the component's RowColPattern number, passed through unchanged.
int QyxReportListWidget::shadingPattern() const { return view()->GetRowColPattern(); }
void QyxReportListWidget::setShadingPattern(int V) { view()->SetRowColPattern(V); }
QColor QyxReportListWidget::shadedColor() const { return ToQt(view()->GetColorBkgdShaded()); }
void QyxReportListWidget::setShadedColor(const QColor& V) { view()->SetColorBkgdShaded(FromQt(V)); }

// A numeric table editor of 320 by 200.
QyxNTabEdWidget::QyxNTabEdWidget(QWidget* Parent) : QyxControlHost(Make<TNTabEd>(320, 200), Parent) {}
TNTabEd* QyxNTabEdWidget::editor() const { return static_cast<TNTabEd*>(control()); }
// Reads GetNrOfColumns and GetNrOfRows but writes SetNrCols and SetNrRows, different component
// calls.
int QyxNTabEdWidget::columns() const { return editor()->GetNrOfColumns(); }
void QyxNTabEdWidget::setColumns(int V) { editor()->SetNrCols(V); }
int QyxNTabEdWidget::rows() const { return editor()->GetNrOfRows(); }
void QyxNTabEdWidget::setRows(int V) { editor()->SetNrRows(V); }
QString QyxNTabEdWidget::comment() const { return ToQt(editor()->GetComment()); }
void QyxNTabEdWidget::setComment(const QString& V) { editor()->SetComment(FromQt(V)); }
bool QyxNTabEdWidget::attributeRowVisible() const { return editor()->GetAttribRowVisible(); }
void QyxNTabEdWidget::setAttributeRowVisible(bool V) { editor()->SetAttribRowVisible(V); }
bool QyxNTabEdWidget::attributeColumnVisible() const { return editor()->GetAttribColVisible(); }
void QyxNTabEdWidget::setAttributeColumnVisible(bool V) { editor()->SetAttribColVisible(V); }

// An atlas of 500 by 433, the largest first size among these widgets.
QyxGeoAtlasWidget::QyxGeoAtlasWidget(QWidget* Parent) : QyxControlHost(Make<TGeoAtlas>(500, 433), Parent) {}
TGeoAtlas* QyxGeoAtlasWidget::atlas() const { return static_cast<TGeoAtlas*>(control()); }
bool QyxGeoAtlasWidget::toolPanelVisible() const { return atlas()->GetCmdPanelVisible(); }
void QyxGeoAtlasWidget::setToolPanelVisible(bool V) { atlas()->SetCmdPanelVisible(V); }
bool QyxGeoAtlasWidget::outlinesVisible() const { return atlas()->GetMapOutlineVisible(); }
void QyxGeoAtlasWidget::setOutlinesVisible(bool V) { atlas()->SetMapOutlineVisible(V); }
QColor QyxGeoAtlasWidget::outlineColor() const { return ToQt(atlas()->GetMapOutlineColor()); }
void QyxGeoAtlasWidget::setOutlineColor(const QColor& V) { atlas()->SetMapOutlineColor(FromQt(V)); }
// Passed through unchanged as a double in both directions.
double QyxGeoAtlasWidget::minResolutionDifference() const { return atlas()->GetMinResDiff(); }
void QyxGeoAtlasWidget::setMinResolutionDifference(double V) { atlas()->SetMinResDiff(V); }

// A colour selector of 160 by 200.
QyxColSelWidget::QyxColSelWidget(QWidget* Parent) : QyxControlHost(Make<TColSel>(160, 200), Parent) {}
TColSel* QyxColSelWidget::selector() const { return static_cast<TColSel*>(control()); }
// The selected colour travels through the same RGB conversions as the other colour properties.
QColor QyxColSelWidget::selectedColor() const { return ToQt(selector()->GetSelColor()); }
void QyxColSelWidget::setSelectedColor(const QColor& V) { selector()->SetSelColor(FromQt(V)); }
int QyxColSelWidget::colorBarWidth() const { return selector()->GetColorBarWidth(); }
void QyxColSelWidget::setColorBarWidth(int V) { selector()->SetColorBarWidth(V); }

} // namespace qyx
