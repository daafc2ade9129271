#pragma once
// The check of a sealed package as a stage of the install: when QVLseal.dat
// lies in the package folder, every file it lists is read through and
// compared before the first file is installed. No seal: no check.

#include "setup/engine/pipeline_steps.h"
#include "setup/platform/file_reader.h"

namespace qvl {

class PackageSealStage final : public PackageCheckStep {
  public:
    explicit PackageSealStage(FileReader& reader) : reader_(reader) {}
    StageResult CheckPackage(InstallContext& context) override;

  private:
    FileReader& reader_;
};

} // namespace qvl
