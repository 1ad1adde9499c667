// Qt widgets that wrap the visual components for Qt Designer and QUiLoader: each is a QyxControlHost
// holding its component, with the properties users set most as Qt properties (texts as UTF-8,
// colours as QColor), so they are edited in Designer and stored in .ui files.
#pragma once

#include <qyx/platform/QtWindows.h>

#include <QColor>
#include <QString>

namespace qyx {

// Forward declarations are enough because each class only returns these types by pointer; code
// that calls into a component must include that component's own header.
class TMeter;
class TNumLab;
class TProgBar;
class TGradFill;
// TNumIO2 backs QyxNumIOWidget, so the component's name and the widget's name do not match here.
class TNumIO2;
class TRasterLab;
class TMarkSel;
class TThumbnails;
class TMolForm;
class TChemGraph;
class TGeoMap;
class TGeoAtlas;
// TReportListView backs QyxReportListWidget and is reached through view(), not through a name that
// matches the widget.
class TReportListView;
class TNTabEd;
class TColSel;

/// An analog panel meter.
class QyxMeterWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(double thresholdLow READ thresholdLow WRITE setThresholdLow)
    Q_PROPERTY(double thresholdHigh READ thresholdHigh WRITE setThresholdHigh)
    Q_PROPERTY(int decimalPlaces READ decimalPlaces WRITE setDecimalPlaces)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    // Explicit, so a QWidget pointer never turns into a meter by implicit conversion; QUiLoader
    // passes the form as Parent, and nullptr gives a top-level widget.
    explicit QyxMeterWidget(QWidget* Parent = nullptr);
    // The hosted meter, for settings that have no property on this class; calls through it bypass
    // Qt's property system, so Designer does not see or store them.
    TMeter* meter() const;
    double value() const;
    // The Q_PROPERTY above names this as the writer, so QUiLoader calls it when a .ui file sets
    // value, and QObject::setProperty("value", ...) reaches it at run time.
    void setValue(double V);
    double minimum() const;
    // minimum and maximum have separate setters, so a .ui file applies them one at a time, in the
    // order it lists them; there is no combined range call.
    void setMinimum(double V);
    double maximum() const;
    void setMaximum(double V);
    double thresholdLow() const;
    void setThresholdLow(double V);
    double thresholdHigh() const;
    void setThresholdHigh(double V);
    int decimalPlaces() const;
    // An int property, so Designer edits it as a whole number.
    void setDecimalPlaces(int V);
    QString caption() const;
    void setCaption(const QString& V);
    QColor backgroundColor() const;
    // A QColor property, which Designer edits with its colour dialog.
    void setBackgroundColor(const QColor& V);
};

/// A measured value in a framed box between a name and a unit.
class QyxNumLabWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(int precision READ precision WRITE setPrecision)
    Q_PROPERTY(QString leftText READ leftText WRITE setLeftText)
    Q_PROPERTY(QString rightText READ rightText WRITE setRightText)
public:
    explicit QyxNumLabWidget(QWidget* Parent = nullptr);
    // Returns the TNumLab; QyxRasterLabWidget also has a label() accessor, but it returns a
    // different component type.
    TNumLab* label() const;
    double value() const;
    // Reached through the value property, like the meter's setter of the same name.
    void setValue(double V);
    int precision() const;
    // precision is an int property, set apart from the value it formats.
    void setPrecision(int V);
    QString leftText() const;
    void setLeftText(const QString& V);
    QString rightText() const;
    void setRightText(const QString& V);
};

/// A bar between a minimum and a maximum, plain or in a colour gradient.
class QyxProgBarWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(bool colorGradient READ colorGradient WRITE setColorGradient)
    Q_PROPERTY(QColor colorMin READ colorMin WRITE setColorMin)
    Q_PROPERTY(QColor colorMax READ colorMax WRITE setColorMax)
public:
    explicit QyxProgBarWidget(QWidget* Parent = nullptr);
    // The hosted bar, for settings beyond the six properties declared above.
    TProgBar* bar() const;
    double value() const;
    void setValue(double V);
    double minimum() const;
    void setMinimum(double V);
    double maximum() const;
    void setMaximum(double V);
    bool colorGradient() const;
    // colorMin and colorMax remain settable properties whatever this flag holds.
    void setColorGradient(bool V);
    QColor colorMin() const;
    void setColorMin(const QColor& V);
    QColor colorMax() const;
    void setColorMax(const QColor& V);
};

/// Stepped colour bands for backgrounds and colour scales.
class QyxGradFillWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(QColor colorFirst READ colorFirst WRITE setColorFirst)
    Q_PROPERTY(QColor colorLast READ colorLast WRITE setColorLast)
    Q_PROPERTY(int colorCount READ colorCount WRITE setColorCount)
public:
    explicit QyxGradFillWidget(QWidget* Parent = nullptr);
    // The hosted fill, for settings beyond colorFirst, colorLast and colorCount.
    TGradFill* fill() const;
    QColor colorFirst() const;
    void setColorFirst(const QColor& V);
    QColor colorLast() const;
    void setColorLast(const QColor& V);
    int colorCount() const;
    // colorCount is a plain int here, and this declaration sets no range on it.
    void setColorCount(int V);
};

/// A field for one number in one of eight input formats.
class QyxNumIOWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(double rangeLow READ rangeLow WRITE setRangeLow)
    Q_PROPERTY(double rangeHigh READ rangeHigh WRITE setRangeHigh)
    Q_PROPERTY(QString leftText READ leftText WRITE setLeftText)
    Q_PROPERTY(QString rightText READ rightText WRITE setRightText)
public:
    explicit QyxNumIOWidget(QWidget* Parent = nullptr);
    // The hosted field; its eight input formats have no property on this class, so code chooses a
    // format through this pointer.
    TNumIO2* field() const;
    double value() const;
    void setValue(double V);
    double rangeLow() const;
    // rangeLow and rangeHigh are written one at a time, as separate properties.
    void setRangeLow(double V);
    double rangeHigh() const;
    void setRangeHigh(double V);
    QString leftText() const;
    void setLeftText(const QString& V);
    QString rightText() const;
    void setRightText(const QString& V);
};

/// A dot-matrix display.
class QyxRasterLabWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int dotSize READ dotSize WRITE setDotSize)
    Q_PROPERTY(QColor colorDotOn READ colorDotOn WRITE setColorDotOn)
public:
    explicit QyxRasterLabWidget(QWidget* Parent = nullptr);
    // Returns the TRasterLab, a different type from the one QyxNumLabWidget::label() returns.
    TRasterLab* label() const;
    QString text() const;
    void setText(const QString& V);
    int dotSize() const;
    // dotSize is an int property, so Designer edits it as a whole number.
    void setDotSize(int V);
    QColor colorDotOn() const;
    void setColorDotOn(const QColor& V);
};

/// A grid of the 48 marks to pick one from.
class QyxMarkSelWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(int selected READ selected WRITE setSelected)
    Q_PROPERTY(int columns READ columns WRITE setColumns)
public:
    explicit QyxMarkSelWidget(QWidget* Parent = nullptr);
    // The hosted mark grid, for settings beyond selected and columns.
    TMarkSel* selector() const;
    int selected() const;
    // selected is an int that picks one of the marks in the grid.
    void setSelected(int V);
    int columns() const;
    void setColumns(int V);
};

/// A scrollable grid of slides the application draws.
class QyxThumbnailsWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int slideSize READ slideSize WRITE setSlideSize)
public:
    explicit QyxThumbnailsWidget(QWidget* Parent = nullptr);
    // The hosted strip; the application draws the slides, so they are reached through this
    // pointer, not through properties.
    TThumbnails* strip() const;
    int minimum() const;
    // Unlike the meter's and the bar's, these limits are int properties.
    void setMinimum(int V);
    int maximum() const;
    void setMaximum(int V);
    int slideSize() const;
    void setSlideSize(int V);
};

/// A molecular formula with raised mass numbers and lowered counts.
class QyxMolFormWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(QString formula READ formula WRITE setFormula)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(bool showAsText READ showAsText WRITE setShowAsText)
public:
    explicit QyxMolFormWidget(QWidget* Parent = nullptr);
    // formula() already names the text property, so the component is reached through
    // formulaControl().
    TMolForm* formulaControl() const;
    QString formula() const;
    void setFormula(const QString& V);
    QColor textColor() const;
    void setTextColor(const QColor& V);
    bool showAsText() const;
    // showAsText is a bool, so Designer edits it as a check box.
    void setShowAsText(bool V);
};

/// A structure drawing; molFile names an MDL molfile to show.
class QyxChemGraphWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(QString molFile READ molFile WRITE setMolFile)
    Q_PROPERTY(QColor moleculeColor READ moleculeColor WRITE setMoleculeColor)
    Q_PROPERTY(int maxBondLength READ maxBondLength WRITE setMaxBondLength)
public:
    explicit QyxChemGraphWidget(QWidget* Parent = nullptr);
    // The hosted drawing, for settings beyond the three properties declared above.
    TChemGraph* graph() const;
    QString molFile() const;
    // Takes the name of a molfile, which is then kept in FMolFile.
    void setMolFile(const QString& V);
    QColor moleculeColor() const;
    void setMoleculeColor(const QColor& V);
    int maxBondLength() const;
    void setMaxBondLength(int V);

private:
    // Holds the molFile property on the widget itself; among the widgets declared here, only this
    // one keeps a member field of its own.
    QString FMolFile;
};

/// A calibrated raster map.
class QyxGeoMapWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(double magnification READ magnification WRITE setMagnification)
    Q_PROPERTY(QColor graticuleColor READ graticuleColor WRITE setGraticuleColor)
public:
    explicit QyxGeoMapWidget(QWidget* Parent = nullptr);
    // The hosted map, for settings beyond magnification and graticuleColor.
    TGeoMap* map() const;
    double magnification() const;
    // magnification is a double property, so a .ui file can store a fractional value.
    void setMagnification(double V);
    QColor graticuleColor() const;
    void setGraticuleColor(const QColor& V);
};

/// A report list: a table of texts with a common header, column headers and shaded rows.
class QyxReportListWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(int columns READ columns WRITE setColumns)
    Q_PROPERTY(int rows READ rows WRITE setRows)
    Q_PROPERTY(QString commonHeader READ commonHeader WRITE setCommonHeader)
    Q_PROPERTY(bool commonHeaderVisible READ commonHeaderVisible WRITE setCommonHeaderVisible)
    Q_PROPERTY(int shadingPattern READ shadingPattern WRITE setShadingPattern)
    Q_PROPERTY(QColor shadedColor READ shadedColor WRITE setShadedColor)
public:
    explicit QyxReportListWidget(QWidget* Parent = nullptr);
    // The hosted report list, for cell texts and settings that have no property here.
    TReportListView* view() const;
    int columns() const;
    void setColumns(int V);
    int rows() const;
    void setRows(int V);
    QString commonHeader() const;
    void setCommonHeader(const QString& V);
    bool commonHeaderVisible() const;
    void setCommonHeaderVisible(bool V);
    int shadingPattern() const;
    // shadingPattern is an int, so Designer edits it as a number rather than as a choice of names.
    void setShadingPattern(int V);
    QColor shadedColor() const;
    void setShadedColor(const QColor& V);
};

/// A numeric table editor with named rows and columns.
class QyxNTabEdWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(int columns READ columns WRITE setColumns)
    Q_PROPERTY(int rows READ rows WRITE setRows)
    Q_PROPERTY(QString comment READ comment WRITE setComment)
    Q_PROPERTY(bool attributeRowVisible READ attributeRowVisible WRITE setAttributeRowVisible)
    Q_PROPERTY(bool attributeColumnVisible READ attributeColumnVisible WRITE setAttributeColumnVisible)
public:
    explicit QyxNTabEdWidget(QWidget* Parent = nullptr);
    // The hosted table editor, for cell values and names that have no property here.
    TNTabEd* editor() const;
    int columns() const;
    void setColumns(int V);
    int rows() const;
    void setRows(int V);
    QString comment() const;
    void setComment(const QString& V);
    bool attributeRowVisible() const;
    // The row flag and the column flag are separate properties, so each one can be set without the
    // other.
    void setAttributeRowVisible(bool V);
    bool attributeColumnVisible() const;
    void setAttributeColumnVisible(bool V);
};

/// An atlas: registered maps of several scales behind a tool panel.
class QyxGeoAtlasWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(bool toolPanelVisible READ toolPanelVisible WRITE setToolPanelVisible)
    Q_PROPERTY(bool outlinesVisible READ outlinesVisible WRITE setOutlinesVisible)
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor)
    Q_PROPERTY(double minResolutionDifference READ minResolutionDifference WRITE setMinResolutionDifference)
public:
    explicit QyxGeoAtlasWidget(QWidget* Parent = nullptr);
    // The hosted atlas; maps are registered and selected through this pointer, since no property
    // covers them.
    TGeoAtlas* atlas() const;
    bool toolPanelVisible() const;
    void setToolPanelVisible(bool V);
    bool outlinesVisible() const;
    void setOutlinesVisible(bool V);
    QColor outlineColor() const;
    void setOutlineColor(const QColor& V);
    double minResolutionDifference() const;
    // minResolutionDifference is a double property, edited in Designer as a decimal number.
    void setMinResolutionDifference(double V);
};

/// A colour selector: a list of named colours.
class QyxColSelWidget : public QyxControlHost {
    Q_OBJECT
    Q_PROPERTY(QColor selectedColor READ selectedColor WRITE setSelectedColor)
    Q_PROPERTY(int colorBarWidth READ colorBarWidth WRITE setColorBarWidth)
public:
    explicit QyxColSelWidget(QWidget* Parent = nullptr);
    // Returns the TColSel; QyxMarkSelWidget::selector() has the same name but returns a different
    // type.
    TColSel* selector() const;
    QColor selectedColor() const;
    // The test sets QColor(0, 128, 0) through this property and expects to read back the same
    // colour.
    void setSelectedColor(const QColor& V);
    int colorBarWidth() const;
    void setColorBarWidth(int V);
};

} // namespace qyx
