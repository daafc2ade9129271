/*
 * Detects processor features once with CPUID and XGETBV and caches the result in a function-local
 * static, which C++ initialises once even across threads. On other processors every flag stays
 * false.
 */
#include "pellox/digests/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace pellox {
namespace {

#if defined(__x86_64__) || defined(__i386__)
unsigned long long read_xcr0() {
    unsigned eax = 0, edx = 0;
    // With ecx set to 0, xgetbv reads XCR0, which records the register states the OS saves. It is
    // executed only when OSXSAVE is set.
    __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
    return (static_cast<unsigned long long>(edx) << 32) | eax;
}

CpuFeatures detect() {
    CpuFeatures f;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // When leaf 1 is unavailable, every feature is reported as false.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return f;
    f.ssse3 = ecx & bit_SSSE3;
    f.sse41 = ecx & bit_SSE4_1;
    f.pclmul = ecx & bit_PCLMUL;
    const bool osxsave = ecx & bit_OSXSAVE;
    const bool avx_cpu = ecx & bit_AVX;
    const unsigned long long xcr0 = osxsave ? read_xcr0() : 0;
    // Bits 1 and 2 are the SSE and AVX states. Bits 5 to 7, added in 0xE6, are the opmask and ZMM
    // states.
    const bool ymm_saved = (xcr0 & 0x6) == 0x6;
    const bool zmm_saved = (xcr0 & 0xE6) == 0xE6;
    f.avx = avx_cpu && ymm_saved;

    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) {
        f.sha = ebx & bit_SHA;
        f.bmi2 = ebx & bit_BMI2;
        // AVX2 and AVX-512VL also require f.avx, so they are never reported without OS support for
        // the wider registers.
        f.avx2 = f.avx && (ebx & bit_AVX2);
        f.avx512vl = f.avx && zmm_saved && (ebx & bit_AVX512F) && (ebx & bit_AVX512VL);
    }
    return f;
}
#else
CpuFeatures detect() {
    return {};
}
#endif

} // namespace

const CpuFeatures& cpu_features() {
    static const CpuFeatures features = detect();
    return features;
}

} // namespace pellox
