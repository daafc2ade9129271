#pragma once
// Console output plus, for every benchmark run at both definition sizes, the
// ratio of the large to the small run's time.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace qvl::bench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    std::map<std::string, std::map<std::string, double>> times_; // family -> size -> ns
};

} // namespace qvl::bench
