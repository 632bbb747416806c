/*
 * Picks the widest vector instruction set among the extensions reported as usable, and names it.
 * The machine's own answer comes from the shared processor report and is worked out once.
 */
#include "platform/vector_width.h"

#include <algorithm>
#include <string>

#include "platform/processor_report.h"

namespace platform {

const char* VectorWidthName(VectorWidth width) {
    switch (width) {
        case VectorWidth::Sse2:
            return "SSE2";
        case VectorWidth::Avx2:
            return "AVX2";
        case VectorWidth::Avx512:
            return "AVX-512";
    }
    // Reached only for a value that no case names.
    return "";
}

VectorWidth WidestVectorWidth(const IsaExtensions& extensions) {
    const auto has = [&](const char* name) {
        return std::find(extensions.usable.begin(), extensions.usable.end(), name) !=
               extensions.usable.end();
    };
    // Widest first, since a processor with AVX-512F normally lists AVX2 as well.
    if (has("AVX-512F")) return VectorWidth::Avx512;
    if (has("AVX2")) return VectorWidth::Avx2;
    // SSE2 needs no check: it belongs to the x86-64 baseline.
    return VectorWidth::Sse2;
}

VectorWidth MachineWidestVectorWidth() {
    static const VectorWidth widest = WidestVectorWidth(MachineProcessorReport().extensions);
    return widest;
}

}  // namespace platform
