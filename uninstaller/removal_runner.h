#pragma once
// Carries out a RemovalPlan: the programs (and this product's patches, which
// are removed in this process first), the files, the backups, the registry,
// the uninstall file itself and the folders.

#include "setup/platform/file_system.h"
#include "setup/platform/registry.h"
#include "uninstaller/removal_plan.h"
#include "uninstaller/removal_progress.h"
#include "uninstaller/removal_report.h"
#include "uninstaller/uninstall_services.h"

namespace qvl::uninstaller {

class RemovalObserver {
  public:
    virtual ~RemovalObserver() = default;
    // After every step, with how far the whole removal is (0 to 100); the last call has 100.
    virtual void Progress(int percent) = 0;
};

class RemovalRunner {
  public:
    RemovalRunner(FileSystem& files, Registry& registry, UninstallServices& services,
                  const UninstallMachine& machine, RemovalObserver* observer = nullptr)
        : files_(files), registry_(registry), services_(services), machine_(machine),
          observer_(observer) {}

    RemovalReport Run(const RemovalPlan& plan);

  private:
    void Run(const RemovalPlan& plan, RemovalReport& report, int depth);
    void RunPrograms(const RemovalPlan& plan, RemovalReport& report, int depth);
    bool Start(const std::string& line, bool wait, const std::string& installFolder);
    bool RemovePatch(const RemovalPlan& plan, const std::string& patchFile, RemovalReport& report,
                     int depth);
    void Step();
    void ReportProgress();

    FileSystem& files_;
    Registry& registry_;
    UninstallServices& services_;
    const UninstallMachine& machine_;
    RemovalObserver* observer_;
    RemovalProgress progress_;
};

} // namespace qvl::uninstaller
