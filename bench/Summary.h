#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Shows every benchmark as Google Benchmark's console does, keeps each one's result, and at the
// end prints the short summary: every comparison as a ratio of two results of this same run,
// beside its target. Also writes the summary to a file when given a path. Used by main as the
// display reporter.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    explicit SummaryReporter(std::string summaryPath);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // One benchmark's result: the median over the repetitions, or the one run there was.
    struct Result {
        double ns = 0;    // real (or manual) time per iteration
        double cpuNs = 0; // CPU time per iteration
        std::map<std::string, double> counters;
        bool median = false;
    };

  private:
    std::map<std::string, Result>
        results; // by name and arguments, e.g. "WorldUpdate/balls:2/segments:0"
    std::string summaryPath;

    const Result* find(const std::string& name) const;
    std::string summary() const;
};
