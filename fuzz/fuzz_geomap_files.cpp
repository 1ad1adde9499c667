// The QYX_geomap readers on arbitrary text: the control's calibration reader (file and stream),
// ParseCalibData (file and stream), the landmark reader and the symbol repository reader. Only the
// documented EQYXGeoMapError may come out. What was read stays within the record's limits, converts
// and paints without trouble, and a calibration written again parses back with the same counts.
#include <qyx/QYX_geomap.h>
#include <qyx/platform/Streams.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace qyx;

namespace {

// Aborting turns any broken expectation into a crash that the fuzzer records together with the
// input that caused it.
void Check(bool Ok) {
    if (!Ok) std::abort();
}

// Graticule lines are indexed from 1 to NumGratLines, so only the filled entries have their point
// counts checked.
void CheckLimits(const TCalibData& D) {
    Check(D.NumCalPoints >= 0 && D.NumCalPoints <= MaxCalPoints);
    Check(D.NumGratLines >= 0 && D.NumGratLines <= MaxGratLines);
    for (int i = 1; i <= D.NumGratLines; ++i)
        Check(D.GratLines[i].NumPoints >= 0 && D.GratLines[i].NumPoints <= MaxGratLinePoints);
}

// Exercise runs on whatever state the load left, including after a failed or throwing load, so
// conversions, quality and point removal must cope with partial or empty calibration data.
void Exercise(TGeoMap& M) {
    CheckLimits(M.GetCalibData());
    int X = 0, Y = 0;
    M.CalcPixelCoords(45.5, 7.25, X, Y);
    bool Valid = false;
    M.CalcLatitude(X, Y, Valid);
    // A fixed pixel is converted as well as the one computed from 45.5 and 7.25.
    M.CalcLongitude(17, 23, Valid);
    double qx = 0, qy = 0;
    M.CalibQuality(qx, qy);
    M.SetShowGraticule(sgPointsAndLines);
    M.RemoveCalibPoint(10, 10);
    M.RestoreLastDeletedCalPoint();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    // The process id keeps parallel fuzzer processes from sharing one file; being static, the name
    // is built once per process.
    static const std::string Path = "/tmp/fuzz_geomap_files_" + std::to_string(getpid()) + ".xml";
    if (FILE* f = std::fopen(Path.c_str(), "wb")) {
        std::fwrite(Text.data(), 1, Text.size(), f);
        std::fclose(f);
    } else {
        // Every file reader below reads from Path, so an input that cannot be written is skipped.
        return 0;
    }

    // Bounds and map size are set before loading so the conversions in Exercise work on a fixed
    // area.
    TGeoMap M(nullptr);
    M.SetBounds(0, 0, 120, 90);
    M.SetMapSize(300, 200);
    bool Read = false;
    try {
        // Only EQYXGeoMapError is caught; any other exception leaves the fuzzer and counts as a
        // failure.
        Read = M.LoadCalDataFromXML(Path, "");
    } catch (const EQYXGeoMapError&) {
    }
    Exercise(M);
    // The round trip is checked only after a load that reported success: the written file must
    // parse and give the same model and counts.
    if (Read) {
        const std::string Out = Path + ".out";
        M.SaveCalDataAsXML(Out, "again");
        TCalibData D;
        TCalibModel Model;
        Check(ParseCalibData(Out, "again", D, Model));
        Check(Model == M.GetCalibModel());
        Check(D.NumCalPoints == M.GetCalibData().NumCalPoints);
        Check(D.NumGratLines == M.GetCalibData().NumGratLines);
        std::remove(Out.c_str());
    }

    // The same bytes go through the stream overload; the position is set back to 0 so the reader
    // starts at the first byte.
    TMemoryStream S;
    S.WriteBuffer(Text.data(), static_cast<int>(Text.size()));
    S.SetPosition(0);
    TGeoMap N(nullptr);
    N.SetBounds(0, 0, 120, 90);
    try {
        N.LoadCalDataFromXML(&S, "");
    } catch (const EQYXGeoMapError&) {
    }
    Exercise(N);

    TCalibData D;
    // Model is passed by reference, so the final check sees either this start value or one written
    // by a parse.
    TCalibModel Model = cmBiquadraticPn;
    try {
        ParseCalibData(Path, "", D, Model);
        CheckLimits(D);
        // The stream was read by the load into N, so it is rewound before the second parse.
        S.SetPosition(0);
        ParseCalibData(&S, "", D, Model);
        CheckLimits(D);
    } catch (const EQYXGeoMapError&) {
    }
    Check(Model <= cmMillerCylindrical);

    if (M.LoadLandmarks(Path, "")) {
        Check(M.GetNumLandMarks() <= M.GetLandMarkRoom());
        for (int i = 1; i <= M.GetNumLandMarks(); ++i) Check(M.GetLandMarkData(i).Element <= lmSpade);
    }
    // Backup, Clear and Restore run only on a repository that loaded, in this order, so Restore
    // has a backup to bring back.
    TSymbolRepository R(nullptr);
    if (R.LoadFromFile(Path, "")) {
        for (int i = 1; i <= R.GetNumEntries(); ++i) Check(R.GetValues(i).Element <= lmSpade);
        R.Backup();
        R.Clear();
        R.Restore();
    }
    // Only the input file is removed here; the .out file is removed right after its own parse.
    std::remove(Path.c_str());
    return 0;
}
