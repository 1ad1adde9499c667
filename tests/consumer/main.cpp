// Uses the installed libraries as an application would: reads the first structure of an SD file and
// prints its formula, draws a meter into a PNG, and hosts the meter in a Qt window off-screen.
//   consumer <file.sdf> <out.png>
#include <qyx/QYX_Meter.h>
#include <qyx/QYX_cform.h>
#include <qyx/QYX_cstruct.h>
#include <qyx/QYX_version.h>
#include <qyx/platform/QtWindows.h>
#include <qyx/platform/TestDriver.h>
#include <qyx/platform/TextFile.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    using namespace qyx;

    TextFile f;
    AssignFile(f, argv[1]);
    Reset(f);
    TCTab table(nullptr);
    TPropRec props;
    if (!table.ReadFromMDLSDFile(f, props)) return 3;
    CloseFile(f);
    TFormulaRec rec;
    TMolFormula formula;
    if (!table.CalcMolecularFormula(rec)) return 4;
    formula.SetFormulaRec(rec);
    std::printf("Qyx %s: %d atoms, %s, %.2f g/mol\n", QYX_VERSION_STRING, table.GetNAtoms(),
                formula.AsString(0).c_str(), table.CalcChemMolWeight());

    TTestDriver driver;
    auto* meter = new TMeter(nullptr);
    meter->SetBounds(0, 0, 200, 160);
    meter->SetMeterMaxValue(10);
    meter->SetValue(7.5);
    TBitmap picture;
    driver.Snapshot(meter, &picture);
    picture.SaveToFile(argv[2]);

    QApplication app(argc, argv);
    InstallQtBackend();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* host = new QyxControlHost(meter);  // the host owns the meter from here on
    layout->addWidget(host);
    window.resize(240, 200);
    window.show();
    QApplication::processEvents();
    std::printf("meter hosted at %dx%d\n", meter->GetWidth(), meter->GetHeight());
    return meter->GetWidth() > 0 && picture.GetWidth() == 200 ? 0 : 5;
}
