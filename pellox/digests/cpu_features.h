#pragma once

namespace pellox {

// Processor features the fast digest paths need. Read once with CPUID; a path is
// only taken when the processor (and, for wide registers, the OS) supports it.
struct CpuFeatures {
    bool ssse3 = false;
    bool sse41 = false;
    bool pclmul = false;
    bool sha = false;
    bool bmi2 = false;
    bool avx = false;
    bool avx2 = false;
    bool avx512vl = false; // with AVX-512F and OS support for the upper registers
};

const CpuFeatures& cpu_features();

} // namespace pellox
