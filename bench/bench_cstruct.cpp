// Structure files and structure algorithms on real compounds: every record of 1 to 63 atoms of two SD
// files (NCI first 200 and CDK2 ligands) is read, its formula and weight computed and its smallest
// rings perceived, each beside the same work done by Open Babel 3 and by RDKit's C++ library on the
// same records. Open Babel's SD reader by default also works out the stereochemistry from the
// coordinates, which ours does not: that row is kept and labelled so. Its reader has no option that
// leaves the perception out, so the perception is also timed alone on the molecules read (forced
// again, with the cached rings forgotten first); the read less that is Open Babel's parse-only
// time. RDKit reads
// with sanitisation off and the hydrogens kept (the same work as ours), streaming through
// ForwardSDMolSupplier; its formula and weight run on the sanitised molecules. Substructure
// search times a benzene ring and a six-carbon chain over the set. The counter "per_mol" is the time
// per molecule; "hits" is the number of molecules matched or rings found in one pass.
//
// Dense structures, the worst case of ring perception: strips of fused three-membered rings (every
// atom bonded to the next two) of 24 to 63 atoms and 63 atoms of ten partners each, perceived by the
// library, by the plain depth-first search it replaced (exponential: only up to 32 atoms) and by
// Open Babel. "rings" is the number of rings found.
#include <qyx/QYX_cform.h>
#include <qyx/QYX_cstruct.h>
#include <qyx/platform/Streams.h>
#include <qyx/platform/TextFile.h>

#include <openbabel/mol.h>
#include <openbabel/obconversion.h>
#include <openbabel/ring.h>
#include <openbabel/stereo/stereo.h>

#include <GraphMol/Descriptors/MolDescriptors.h>
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RingInfo.h>
#include <GraphMol/ROMol.h>

#include <benchmark/benchmark.h>

#include "../molecule/tests/RingSearchReference.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace qyx;

namespace {

const char* const Sources[] = {"/usr/share/RDKit/Data/NCI/first_200.props.sdf",
                               "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf"};

// The records of both files that fit the connection table, written to one scratch SD file.
struct TDataSet {
    std::string Path;
    int Records = 0;
    std::vector<std::unique_ptr<TCTab>> Tables;
    std::vector<OpenBabel::OBMol> Mols;
    std::vector<std::unique_ptr<RDKit::ROMol>> RDMols; // sanitised, hydrogens kept

    TDataSet() {
        std::string all;
        for (const char* src : Sources) {
            std::ifstream in(src, std::ios::binary);
            std::string line, rec;
            int n = 0;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                rec += line + "\n";
                if (++n == 4) {
                    const int atoms = std::atoi(line.substr(0, 3).c_str());
                    if (atoms < 1 || atoms > MaxCTAtoms) rec += "#skip\n";
                }
                if (line == "$$$$") {
                    if (rec.find("#skip\n") == std::string::npos) {
                        all += rec;
                        ++Records;
                    }
                    rec.clear();
                    n = 0;
                }
            }
        }
        Path = "/tmp/qyx-bench-cstruct.sdf";
        std::ofstream(Path, std::ios::binary) << all;

        TextFile f;
        AssignFile(f, Path);
        Reset(f);
        for (int i = 0; i < Records; ++i) {
            auto t = std::make_unique<TCTab>(nullptr);
            TPropRec props{};
            t->ReadFromMDLSDFile(f, props);
            t->CalcAttributes();
            Tables.push_back(std::move(t));
        }
        CloseFile(f);

        std::ifstream in(Path, std::ios::binary);
        OpenBabel::OBConversion conv;
        conv.SetInFormat("sdf");
        Mols.resize(Records);
        for (auto& m : Mols) conv.Read(&m, &in);

        std::ifstream rin(Path, std::ios::binary);
        RDKit::ForwardSDMolSupplier sup(&rin, false, true, false);
        while (!sup.atEnd())
            if (RDKit::ROMol* m = sup.next()) RDMols.emplace_back(m);
    }
    ~TDataSet() { std::remove(Path.c_str()); }
};

const TDataSet& Data() {
    static TDataSet d;
    return d;
}

void PerMolecule(benchmark::State& State, int64_t Hits) {
    const auto n = static_cast<double>(Data().Records);
    State.counters["per_mol"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    State.counters["hits"] = static_cast<double>(Hits);
    State.counters["molecules"] = n;
}

void BM_Read_Qyx(benchmark::State& State) {
    const TDataSet& d = Data();
    int64_t ok = 0;
    for (auto _ : State) {
        TextFile f;
        AssignFile(f, d.Path);
        Reset(f);
        TCTab t(nullptr);
        ok = 0;
        for (int i = 0; i < d.Records; ++i) {
            TPropRec props{};
            ok += t.ReadFromMDLSDFile(f, props);
        }
        CloseFile(f);
        benchmark::DoNotOptimize(ok);
    }
    PerMolecule(State, ok);
}

void BM_Read_OpenBabel(benchmark::State& State) {
    const TDataSet& d = Data();
    int64_t ok = 0;
    for (auto _ : State) {
        std::ifstream in(d.Path, std::ios::binary);
        OpenBabel::OBConversion conv;
        conv.SetInFormat("sdf");
        OpenBabel::OBMol m;
        ok = 0;
        for (int i = 0; i < d.Records; ++i) ok += conv.Read(&m, &in);
        benchmark::DoNotOptimize(ok);
    }
    PerMolecule(State, ok);
}

void BM_OpenBabel_StereoPerceptionAlone(benchmark::State& State) {
    auto& mols = const_cast<TDataSet&>(Data()).Mols;
    for (auto _ : State) {
        for (auto& m : mols) {
            m.SetSSSRPerceived(false);
            m.SetRingAtomsAndBondsPerceived(false);
            m.SetClosureBondsPerceived(false);
            if (m.GetDimension() == 3)
                OpenBabel::StereoFrom3D(&m, true);
            else if (m.GetDimension() == 2)
                OpenBabel::StereoFrom2D(&m, nullptr, true);
        }
        benchmark::ClobberMemory();
    }
    PerMolecule(State, 0);
}

void BM_Read_RDKit_NoSanitize(benchmark::State& State) {
    const TDataSet& d = Data();
    int64_t ok = 0;
    for (auto _ : State) {
        std::ifstream in(d.Path, std::ios::binary);
        RDKit::ForwardSDMolSupplier sup(&in, false, /*sanitize*/ false, /*removeHs*/ false);
        ok = 0;
        while (!sup.atEnd()) {
            std::unique_ptr<RDKit::ROMol> m(sup.next());
            ok += m != nullptr;
        }
        benchmark::DoNotOptimize(ok);
    }
    PerMolecule(State, ok);
}

void BM_FormulaWeight_Qyx(benchmark::State& State) {
    const TDataSet& d = Data();
    double sum = 0;
    for (auto _ : State) {
        for (const auto& t : d.Tables) {
            TFormulaRec f;
            t->CalcMolecularFormula(f);
            TMolFormula m;
            m.SetFormulaRec(f);
            benchmark::DoNotOptimize(m.AsString(0));
            sum += t->CalcChemMolWeight();
        }
    }
    benchmark::DoNotOptimize(sum);
    PerMolecule(State, 0);
}

void BM_FormulaWeight_OpenBabel(benchmark::State& State) {
    auto& mols = const_cast<TDataSet&>(Data()).Mols;
    double sum = 0;
    for (auto _ : State) {
        for (auto& m : mols) {
            benchmark::DoNotOptimize(m.GetSpacedFormula(1, ""));
            sum += m.GetMolWt();
        }
    }
    benchmark::DoNotOptimize(sum);
    PerMolecule(State, 0);
}

void BM_FormulaWeight_RDKit(benchmark::State& State) {
    const TDataSet& d = Data();
    double sum = 0;
    for (auto _ : State) {
        for (const auto& m : d.RDMols) {
            benchmark::DoNotOptimize(RDKit::Descriptors::calcMolFormula(*m));
            sum += RDKit::Descriptors::calcAMW(*m);
        }
    }
    benchmark::DoNotOptimize(sum);
    PerMolecule(State, 0);
}

void BM_SSSR_Qyx(benchmark::State& State) {
    const TDataSet& d = Data();
    int64_t rings = 0;
    for (auto _ : State) {
        rings = 0;
        for (const auto& t : d.Tables) {
            RingListType list;
            rings += t->FindSSSR(list);
        }
        benchmark::DoNotOptimize(rings);
    }
    PerMolecule(State, rings);
}

void BM_SSSR_OpenBabel(benchmark::State& State) {
    auto& mols = const_cast<TDataSet&>(Data()).Mols;
    int64_t rings = 0;
    for (auto _ : State) {
        rings = 0;
        for (auto& m : mols) {
            // Forget what was perceived before so every pass finds the rings from the bonds.
            m.SetSSSRPerceived(false);
            m.SetRingAtomsAndBondsPerceived(false);
            m.SetClosureBondsPerceived(false);
            rings += static_cast<int64_t>(m.GetSSSR().size());
        }
        benchmark::DoNotOptimize(rings);
    }
    PerMolecule(State, rings);
}

void BM_SSSR_RDKit(benchmark::State& State) {
    const TDataSet& d = Data();
    int64_t rings = 0;
    for (auto _ : State) {
        rings = 0;
        for (const auto& m : d.RDMols) {
            // Forget the rings found before so every pass finds them from the bonds.
            m->getRingInfo()->reset();
            std::vector<std::vector<int>> list;
            rings += RDKit::MolOps::findSSSR(*m, list);
        }
        benchmark::DoNotOptimize(rings);
    }
    PerMolecule(State, rings);
}

// Six carbons, bonded in a ring (Ring) or a chain, bond types not compared.
std::unique_ptr<TCTab> Query(bool Ring) {
    std::string s = "  6  " + std::string(Ring ? "6" : "5") + "  0  0  0  0  0  0  0  0999 V2000\n";
    for (int a = 0; a < 6; ++a) s += "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\n";
    for (int a = 1; a <= (Ring ? 6 : 5); ++a) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%3d%3d  1\n", a, a % 6 + 1);
        s += buf;
    }
    s += "M  END\n";
    auto t = std::make_unique<TCTab>(nullptr);
    TStringStream st(s);
    t->ReadFromMDLCTabStream(&st);
    return t;
}

void SubStruc(benchmark::State& State, bool Ring) {
    const TDataSet& d = Data();
    const auto q = Query(Ring);
    int64_t hits = 0;
    for (auto _ : State) {
        hits = 0;
        for (const auto& t : d.Tables) {
            TMatchFlags matched;
            hits += t->SearchSubStruc(q.get(), matched, false);
        }
        benchmark::DoNotOptimize(hits);
    }
    PerMolecule(State, hits);
}
void BM_SubStruc_Benzene_Qyx(benchmark::State& State) {
    SubStruc(State, true);
}
void BM_SubStruc_Chain6_Qyx(benchmark::State& State) {
    SubStruc(State, false);
}

// A dense structure as a connection table: N carbons, atom i bonded to i + d for every d of Steps,
// around a circle when Circle is set and along a strip otherwise.
std::string DenseCTab(int N, std::initializer_list<int> Steps, bool Circle) {
    std::vector<std::pair<int, int>> bonds;
    for (int i = 1; i <= N; ++i)
        for (int d : Steps)
            if (Circle || i + d <= N) bonds.emplace_back(i, (i - 1 + d) % N + 1);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", N,
                  static_cast<int>(bonds.size()));
    std::string s = buf;
    for (int i = 0; i < N; ++i) {
        std::snprintf(buf, sizeof buf, "%10.4f%10.4f    0.0000 C   0  0  0  0  0  0\n", 0.75 * i,
                      1.3 * (i % 2));
        s += buf;
    }
    for (const auto& [a, b] : bonds) {
        std::snprintf(buf, sizeof buf, "%3d%3d  1\n", a, b);
        s += buf;
    }
    return s + "M  END\n";
}

// Range argument: atoms of the strip of fused three-rings; 0 for the 63 atoms of ten partners.
std::string DenseCase(int64_t Arg) {
    return Arg == 0 ? DenseCTab(63, {1, 2, 3, 4, 5}, true) : DenseCTab(static_cast<int>(Arg), {1, 2}, false);
}

std::unique_ptr<TCTab> DenseTable(int64_t Arg) {
    auto t = std::make_unique<TCTab>(nullptr);
    TStringStream st(DenseCase(Arg));
    t->ReadFromMDLCTabStream(&st);
    return t;
}

void BM_DenseRings_Qyx(benchmark::State& State) {
    const auto t = DenseTable(State.range(0));
    int rings = 0;
    for (auto _ : State) {
        RingListType list;
        rings = t->FindSSSR(list);
        benchmark::DoNotOptimize(list);
    }
    State.counters["rings"] = rings;
}

void BM_DenseRings_PlainSearch(benchmark::State& State) {
    const auto t = DenseTable(State.range(0));
    int rings = 0;
    for (auto _ : State) {
        RingListType list;
        qyx_reference::TPlainRingSearch plain(*t);
        rings = plain.SmallestSet(list);
        benchmark::DoNotOptimize(list);
    }
    State.counters["rings"] = rings;
}

void BM_DenseRings_OpenBabel(benchmark::State& State) {
    OpenBabel::OBConversion conv;
    conv.SetInFormat("mdl");
    OpenBabel::OBMol m;
    conv.ReadString(&m, "dense\n\n\n" + DenseCase(State.range(0)));
    int64_t rings = 0;
    for (auto _ : State) {
        m.SetSSSRPerceived(false);
        m.SetRingAtomsAndBondsPerceived(false);
        m.SetClosureBondsPerceived(false);
        rings = static_cast<int64_t>(m.GetSSSR().size());
        benchmark::DoNotOptimize(rings);
    }
    State.counters["rings"] = static_cast<double>(rings);
}

} // namespace

BENCHMARK(BM_Read_Qyx);
BENCHMARK(BM_Read_OpenBabel)->Name("BM_Read_OpenBabel_WithStereoFromCoordinates");
BENCHMARK(BM_OpenBabel_StereoPerceptionAlone);
BENCHMARK(BM_Read_RDKit_NoSanitize);
BENCHMARK(BM_FormulaWeight_Qyx);
BENCHMARK(BM_FormulaWeight_OpenBabel);
BENCHMARK(BM_FormulaWeight_RDKit);
BENCHMARK(BM_SSSR_Qyx);
BENCHMARK(BM_SSSR_OpenBabel);
BENCHMARK(BM_SSSR_RDKit);
BENCHMARK(BM_SubStruc_Benzene_Qyx);
BENCHMARK(BM_SubStruc_Chain6_Qyx);
BENCHMARK(BM_DenseRings_Qyx)->Arg(24)->Arg(28)->Arg(32)->Arg(63)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DenseRings_PlainSearch)->Arg(24)->Arg(28)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseRings_OpenBabel)->Arg(24)->Arg(28)->Arg(32)->Arg(63)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
