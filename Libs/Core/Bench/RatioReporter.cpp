/*
 * Gathers benchmark times and turns them into a table with one ratio per case. While the
 * benchmarks run, ReportRuns stores each successful time in nanoseconds under the run's name.
 * Cases then reduces every name to one time and joins the names that differ only in their suffix,
 * so it is called after the runs, as RunAll does. A negative time marks a missing side from there
 * on and is written as a dash.
 */
#include "RatioReporter.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zn::Bench
{
    namespace
    {
        const std::string OursSuffix = "/ours";
        const std::string ReferenceSuffix = "/reference";

        bool EndsWith(const std::string& S, const std::string& Suffix)
        {
            // The size is compared first, because the subtraction would wrap around for a text
            // shorter than the suffix.
            return S.size() >= Suffix.size() && S.compare(S.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
        }

        // V is a copy, so sorting leaves the caller's samples in their order. It must not be
        // empty. {3, 1, 2} gives 2, and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
        double Median(std::vector<double> V)
        {
            std::sort(V.begin(), V.end());
            const size_t N = V.size();
            return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2.0;
        }

        std::string Time(double Ns)
        {
            char Buf[32];
            // The unit is chosen before rounding: 1500 prints as 1.50 us, but 999.96 still as
            // 1000.0 ns.
            if (Ns < 0)        return "-";
            if (Ns < 1e3)      std::snprintf(Buf, sizeof(Buf), "%.1f ns", Ns);
            else if (Ns < 1e6) std::snprintf(Buf, sizeof(Buf), "%.2f us", Ns / 1e3);
            else if (Ns < 1e9) std::snprintf(Buf, sizeof(Buf), "%.2f ms", Ns / 1e6);
            else               std::snprintf(Buf, sizeof(Buf), "%.2f s", Ns / 1e9);
            return Buf;
        }

        std::string Ratio(const RatioReporterT::CaseT& C)
        {
            // A reference time of 0 gives a dash too, as it cannot be divided by.
            if (C.OursNs < 0 || C.ReferenceNs <= 0) return "-";
            char Buf[32];
            std::snprintf(Buf, sizeof(Buf), "%.2f", C.OursNs / C.ReferenceNs);
            return Buf;
        }
    }

    void RatioReporterT::ReportRuns(const std::vector<Run>& Runs)
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& R : Runs)
        {
            // A failed run has no usable time. Left out, its side stays negative.
            if (R.error_occurred) continue;
            // The name without the suffixes of fixed iterations or manual time, so that such runs
            // pair up as well.
            const std::string Name = R.run_name.function_name + (R.run_name.args.empty() ? "" : "/" + R.run_name.args);
            // The multiplier is the number of units in a second: 2.5 ms is 2.5 * 1e9 / 1000 =
            // 2.5e6 ns.
            const double      Ns = R.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(R.time_unit);
            // The maps sort by name, so the order of reporting is kept apart. This test must come
            // before the time is stored below, or no name would count as new.
            if (!Samples.count(Name) && !Medians.count(Name)) Order.push_back(Name);
            if (R.run_type == Run::RT_Aggregate)
            {
                if (R.aggregate_name == "median") Medians[Name] = Ns;
            }
            else Samples[Name].push_back(Ns);
        }
    }

    std::vector<RatioReporterT::CaseT> RatioReporterT::Cases() const
    {
        std::vector<CaseT> Result;
        // Returns the case of that name, adding it if needed. The reference holds only until the
        // next case is added, so each caller uses it at once.
        auto Find = [&](const std::string& CaseName) -> CaseT&
        {
            for (CaseT& C : Result) if (C.Name == CaseName) return C;
            Result.push_back(CaseT{ CaseName });
            return Result.back();
        };

        for (const std::string& Name : Order)
        {
            const double Ns = Medians.count(Name) ? Medians.at(Name) : Median(Samples.at(Name));
            // The suffix has to end the name. "X/ours/64", with an argument behind it, would
            // become a case of its own.
            if (EndsWith(Name, OursSuffix))           Find(Name.substr(0, Name.size() - OursSuffix.size())).OursNs = Ns;
            else if (EndsWith(Name, ReferenceSuffix)) Find(Name.substr(0, Name.size() - ReferenceSuffix.size())).ReferenceNs = Ns;
            else                                      Find(Name).OursNs = Ns;   // a case without a reference
        }
        return Result;
    }

    int RunAll(int argc, char** argv)
    {
        const std::string Program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "bench";
        // Initialize takes out the flags it knows, so whatever is left is an error.
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

        RatioReporterT Reporter;
        benchmark::RunSpecifiedBenchmarks(&Reporter);
        const std::vector<RatioReporterT::CaseT> Cases = Reporter.Cases();

        std::printf("\n%-44s %12s %12s %8s\n", "case", "ours", "reference", "ratio");
        for (const RatioReporterT::CaseT& C : Cases)
            std::printf("%-44s %12s %12s %8s\n", C.Name.c_str(), Time(C.OursNs).c_str(), Time(C.ReferenceNs).c_str(), Ratio(C).c_str());

        // The table file is optional, and failing to open it prints a message but leaves the exit
        // code at 0.
        if (const char* TableFile = std::getenv("ZN_BENCH_TABLE"))
        {
            if (FILE* Out = std::fopen(TableFile, "a"))
            {
                for (const RatioReporterT::CaseT& C : Cases)
                {
                    std::fprintf(Out, "%s\t%s\t", Program.c_str(), C.Name.c_str());
                    if (C.OursNs < 0) std::fprintf(Out, "-\t"); else std::fprintf(Out, "%.1f\t", C.OursNs);
                    if (C.ReferenceNs < 0) std::fprintf(Out, "-\n"); else std::fprintf(Out, "%.1f\n", C.ReferenceNs);
                }
                std::fclose(Out);
            }
            else std::fprintf(stderr, "cannot append to %s\n", TableFile);
        }

        benchmark::Shutdown();
        return 0;
    }
}
