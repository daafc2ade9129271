#include "ratio_reporter.h"

#include <iostream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "bench_sizes.h"

namespace qvl::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
        const std::string name = run.benchmark_name();
        const auto slash = name.rfind('/');
        if (slash != std::string::npos)
            times_[name.substr(0, slash)][name.substr(slash + 1)] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    const std::string small = std::to_string(kSmallDefinition);
    const std::string large = std::to_string(kLargeDefinition);
    for (const auto& [family, bySize] : times_) {
        if (!bySize.contains(small) || !bySize.contains(large)) continue;
        const double ratio = bySize.at(large) / bySize.at(small);
        std::cout << family << ": " << large << " lines " << bySize.at(large) / 1e6 << " ms, "
                  << small << " lines " << bySize.at(small) / 1e6 << " ms, ratio " << ratio
                  << (ratio <= 12.0 ? " (linear)" : " (MORE THAN LINEAR)") << '\n';
    }
}

} // namespace qvl::bench

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // glibc hands freed heap back to the system after every iteration of the
    // larger runs and faults it in again in the next one, which would make the
    // ratio measure the allocator instead of the code. Setting the trim threshold
    // also freezes the mmap threshold at 128 KiB, which would give every buffer of
    // a large definition fresh pages: keep those on the heap as well.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
#endif
    benchmark::Initialize(&argc, argv);
    qvl::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
