#ifndef ZN_CORE_BENCH_RATIO_REPORTER_HPP
#define ZN_CORE_BENCH_RATIO_REPORTER_HPP

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace zn::Bench
{
    // Prints Google Benchmark's usual console output and keeps each benchmark's time, so that the
    // cases named "<case>/ours" and "<case>/reference" can be paired into one ratio per case
    // (ours / reference, lower is better). With repetitions, the median is the time kept.
    // It owns nothing but the times it gathered.
    class RatioReporterT : public benchmark::ConsoleReporter
    {
    public:
        struct CaseT
        {
            std::string Name;
            double      OursNs = -1.0;        // below 0 when the case has no such run
            double      ReferenceNs = -1.0;
        };

        void ReportRuns(const std::vector<Run>& Runs) override;

        // The paired cases, in the order their first run was reported.
        std::vector<CaseT> Cases() const;

    private:
        std::map<std::string, std::vector<double>> Samples;   // run name -> times in ns
        std::map<std::string, double>              Medians;   // run name -> median over repetitions
        std::vector<std::string>                   Order;
    };

    // Runs every registered benchmark (argc/argv as for benchmark::Initialize, which this calls),
    // prints the table of ratios at the end, and appends its rows to the file named by the
    // environment variable ZN_BENCH_TABLE (tab-separated: program, case, ours ns, reference ns;
    // "-" for a missing side), which is how scripts/run-benchmarks.sh gathers one table of all
    // programs. Returns the program's exit code.
    int RunAll(int argc, char** argv);
}

#endif
