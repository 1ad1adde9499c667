// TGrep against std::regex (ECMAScript) and PCRE2 with its JIT on the same patterns and subjects:
// short report-list cells and long text lines. Each pattern/subject pair runs for all of them in the
// same program. std::regex is called as its users call it for each pattern: the pattern anchored at
// the start gets match_continuous, so it tries the first position only; the literal pattern also
// runs through std::string::find. Every row counts the subjects that match, and the counts must agree.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <benchmark/benchmark.h>
#include <pcre2.h>

#include <cstdlib>

#include <regex>
#include <string>
#include <vector>

#include <qyx/QYX_stringl.h>

using namespace qyx;

namespace {

const std::vector<std::string> Cells = {"12.5",      "Sample 42", "abc-123",   "x17",     "Total",  "0.0034",
                                        "Ethanol",   "n/a",       "ref-2001b", "CH3COOH", "1e-5",   "x",
                                        "Benzene 3", "Probe 7",   "",          "zz top",  "x12345", "Water"};

std::vector<std::string> MakeLines() {
    const std::string words[] = {"the",    "sample", "was",   "measured", "at",  "room",     "temperature",
                                 "and",    "then",   "again", "after",    "two", "hours",    "with",
                                 "values", "of",     "12.5",  "and",      "13",  "abababcx", "Kelvin"};
    std::vector<std::string> lines;
    unsigned seed = 1;
    for (int l = 0; l < 16; ++l) {
        std::string s;
        while (s.size() < 400) {
            seed = seed * 1103515245u + 12345u;
            s += words[(seed >> 16) % 21];
            s += ' ';
        }
        lines.push_back(s + "end z");
    }
    return lines;
}

const std::vector<std::string> Lines = MakeLines();

// Patterns of the language and the same patterns for the standard library.
struct Pattern {
    const char* Name;
    const char* Ours;
    const char* Ecma;
    bool Anchored = false; // matches only at the start of the subject
};
const Pattern Patterns[] = {
    {"literal", "ample", "ample"},
    {"digits_at_end", "x[0-9]*$", "x[0-9]*$"},
    {"anchored_word", "^[A-Z][a-z]+", "^[A-Z][a-z]+", true},
    {"group_repeat", "(ab)+c", "(?:ab)+c"},
    {"any_between", "a.*z", "a.*z"},
    {"number", "[0-9]+\\.[0-9]", "[0-9]+\\.[0-9]"},
};

// The number of matching subjects per pattern and subject set, as the first row counted it.
void Check(benchmark::State& State, const Pattern& P, const std::vector<std::string>* Subjects, int Hits) {
    static std::vector<std::pair<std::string, int>> seen;
    const std::string key = std::string(P.Name) + (Subjects == &Cells ? "/cells" : "/lines");
    for (const auto& [k, h] : seen)
        if (k == key) {
            if (h != Hits) State.SkipWithError("the matchers disagree on the matching subjects");
            return;
        }
    seen.emplace_back(key, Hits);
}

void RunGrep(benchmark::State& State, const Pattern& P, const std::vector<std::string>* Subjects) {
    TGrep g(nullptr);
    g.SetRegExp(P.Ours);
    int hits = 0;
    for (auto _ : State) {
        hits = 0;
        for (const std::string& s : *Subjects) {
            int pos = 0;
            hits += g.MatchString(s, pos) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    Check(State, P, Subjects, hits);
    State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Subjects->size()));
}

void RunStdRegex(benchmark::State& State, const Pattern& P, const std::vector<std::string>* Subjects) {
    const std::regex re(P.Ecma, std::regex::ECMAScript);
    const auto flags = P.Anchored ? std::regex_constants::match_continuous : std::regex_constants::match_default;
    int hits = 0;
    for (auto _ : State) {
        hits = 0;
        for (const std::string& s : *Subjects) hits += std::regex_search(s, re, flags) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    Check(State, P, Subjects, hits);
    State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Subjects->size()));
}

void RunStringFind(benchmark::State& State, const Pattern& P, const std::vector<std::string>* Subjects) {
    const std::string needle = P.Ecma;
    int hits = 0;
    for (auto _ : State) {
        hits = 0;
        for (const std::string& s : *Subjects) hits += s.find(needle) != std::string::npos ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    Check(State, P, Subjects, hits);
    State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Subjects->size()));
}

// PCRE2 compiled with its JIT and matched through pcre2_jit_match, its fastest entry.
void RunPcre2Jit(benchmark::State& State, const Pattern& P, const std::vector<std::string>* Subjects) {
    int err = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(P.Ecma), PCRE2_ZERO_TERMINATED, 0, &err, &offset,
                                   nullptr);
    if (!re || pcre2_jit_compile(re, PCRE2_JIT_COMPLETE) != 0) std::abort();
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
    int hits = 0;
    for (auto _ : State) {
        hits = 0;
        for (const std::string& s : *Subjects)
            hits += pcre2_jit_match(re, reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), 0, 0, md, nullptr) >= 0
                        ? 1
                        : 0;
        benchmark::DoNotOptimize(hits);
    }
    pcre2_match_data_free(md);
    pcre2_code_free(re);
    Check(State, P, Subjects, hits);
    State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Subjects->size()));
}

const int Registered = [] {
    for (const Pattern& p : Patterns) {
        for (const auto& [kind, subjects] : {std::pair{"cells", &Cells}, std::pair{"lines", &Lines}}) {
            const std::string name = std::string(p.Name) + "/" + kind;
            benchmark::RegisterBenchmark(("TGrep/" + name).c_str(), RunGrep, p, subjects);
            benchmark::RegisterBenchmark(("StdRegex/" + name).c_str(), RunStdRegex, p, subjects);
            benchmark::RegisterBenchmark(("PCRE2JIT/" + name).c_str(), RunPcre2Jit, p, subjects);
            if (std::string(p.Name) == "literal")
                benchmark::RegisterBenchmark(("StringFind/" + name).c_str(), RunStringFind, p, subjects);
        }
    }
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
