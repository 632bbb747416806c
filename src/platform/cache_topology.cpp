/*
 * Describes the machine's caches from the first source that yields something: the kernel's cpu
 * files, then the CPUID leaf that lists caches one by one, then AMD's older fixed leaves. Each
 * reader builds its own list, and an empty list sends ReportedCaches on to the next source. The
 * first two readers pass theirs through Merged, which sorts it and folds equal caches into one
 * entry with an instance count. The chosen source is returned with the list, since the older
 * leaves tell less about sharing than the others.
 */
#include "platform/cache_topology.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform/cpu_tree.h"

namespace platform {
namespace {

// Reads leading digits and ignores what follows; text that does not start with a number, or one
// too large, gives 0.
unsigned ToUnsigned(std::string_view text) {
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The kernel writes sizes as "48K"; accept "M" as well.
std::uint64_t SizeBytes(std::string_view text) {
    std::uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{}) return 0;
    const char unit = ptr < text.data() + text.size() ? *ptr : '\0';
    // Shifts by binary units: "48K" becomes 48 << 10 = 49152. No suffix, or an unknown one, leaves
    // plain bytes.
    return unit == 'K'   ? value << 10
           : unit == 'M' ? value << 20
           : unit == 'G' ? value << 30
                         : value;
}

CacheKind KindOfText(std::string_view type) {
    return type == "Data"          ? CacheKind::Data
           : type == "Instruction" ? CacheKind::Instruction
                                   : CacheKind::Unified;
}

auto SortKey(const CacheInfo& c) {
    // The complement of the size turns its order round, so within a level and kind the larger
    // cache comes first.
    return std::make_tuple(c.level, static_cast<int>(c.kind), ~c.sizeBytes, c.sharedBy, c.ways);
}

// Merges equal caches into one entry with their instance counts added.
std::vector<CacheInfo> Merged(std::vector<CacheInfo> caches) {
    std::sort(caches.begin(), caches.end(),
              [](const CacheInfo& a, const CacheInfo& b) { return SortKey(a) < SortKey(b); });
    std::vector<CacheInfo> merged;
    for (const CacheInfo& c : caches) {
        if (!merged.empty()) {
            CacheInfo& last = merged.back();
            CacheInfo probe = c;
            // Takes over the instance count so that the comparison below is decided by the other
            // fields alone.
            probe.instances = last.instances;
            if (probe == last) {
                last.instances += c.instances;
                continue;
            }
        }
        merged.push_back(c);
    }
    return merged;
}

unsigned DivideUp(unsigned a, unsigned b) {
    // Rounds up so that a partly filled group still counts: 12 processors in groups of 8 make 2. A
    // zero divisor means the sharing is unknown and gives 0.
    return b == 0 ? 0 : (a + b - 1) / b;
}

// AMD's 4-bit associativity code of 0x80000006; 9 means "see 0x8000001D", unknown here.
unsigned AmdWays(unsigned code) {
    // The code is an index, not a count: 6 means 8 ways and 8 means 16. Code 15 stands for fully
    // associative, which callers record separately, so its entry is 0.
    constexpr unsigned ways[16] = {0, 1, 2, 3, 4, 6, 8, 0, 16, 0, 32, 48, 64, 96, 128, 0};
    return ways[code & 15u];
}

}  // namespace

std::vector<CacheInfo> CacheTopology::Of(unsigned level, CacheKind kind) const {
    std::vector<CacheInfo> found;
    for (const CacheInfo& c : caches)
        if (c.level == level && c.kind == kind) found.push_back(c);
    return found;
}

std::uint64_t CacheTopology::LargestBytes() const {
    std::uint64_t largest = 0;
    for (const CacheInfo& c : caches) largest = std::max(largest, c.sizeBytes);
    return largest;
}

std::vector<CacheInfo> CachesFromCpuTree(std::string_view cpuTreeText) {
    struct Index {
        CacheInfo info;
        std::string sharedList;
    };
    // One entry per processor and index directory, filled in as the lines arrive, so the order of
    // the files within a directory does not matter.
    std::map<std::pair<unsigned, std::string>, Index> indices;
    ForEachCpuTreeLine(cpuTreeText, [&](unsigned cpu, std::string_view section,
                                        std::string_view file, std::string_view value) {
        if (!section.starts_with("cache/index")) return;
        Index& index = indices[{cpu, std::string(section)}];
        CacheInfo& c = index.info;
        if (file == "level") c.level = ToUnsigned(value);
        if (file == "type") c.kind = KindOfText(value);
        if (file == "size") c.sizeBytes = SizeBytes(value);
        if (file == "coherency_line_size") c.lineBytes = ToUnsigned(value);
        if (file == "ways_of_associativity") c.ways = ToUnsigned(value);
        if (file == "shared_cpu_list") {
            index.sharedList = value;
            c.sharedBy = CpuListCount(value);
        }
    });
    // Every processor sharing a cache lists it: count each (level, type, sharing list) once.
    std::set<std::tuple<unsigned, int, std::string>> seen;
    std::vector<CacheInfo> caches;
    for (auto& [where, index] : indices) {
        CacheInfo c = index.info;
        // Level and size stay 0 when their file is absent or unreadable; such an entry describes
        // no usable cache.
        if (c.level == 0 || c.sizeBytes == 0) continue;
        // Processors 0 and 1 that both list "0-1" for a level 2 cache give the same key, so it
        // counts once. Without a list the processor's own number is the key, and the cache counts
        // as private to it.
        const std::string key =
            index.sharedList.empty() ? "cpu" + std::to_string(where.first) : index.sharedList;
        if (!seen.emplace(c.level, static_cast<int>(c.kind), key).second) continue;
        c.instances = 1;
        caches.push_back(c);
    }
    return Merged(std::move(caches));
}

std::vector<CacheInfo> CachesFromDeterministicLeaf(const CpuidFunction& cpuid, std::uint32_t leaf,
                                                   const ProcessorCounts& counts) {
    std::vector<CacheInfo> caches;
    // The leaf gives one cache per subleaf and ends with type 0. The bound of 16 stops the loop
    // even if that end never comes.
    for (std::uint32_t sub = 0; sub < 16; ++sub) {
        const CpuidRegisters r = cpuid(leaf, sub);
        const unsigned type = Bits(r.eax, 0, 4);
        if (type == 0 || type > 3) break;
        CacheInfo c;
        c.kind = type == 1   ? CacheKind::Data
                 : type == 2 ? CacheKind::Instruction
                             : CacheKind::Unified;
        c.level = Bits(r.eax, 5, 7);
        c.fullyAssociative = Bit(r.eax, 9);
        c.sharedBy = Bits(r.eax, 14, 25) + 1;
        c.lineBytes = Bits(r.ebx, 0, 11) + 1;
        const unsigned partitions = Bits(r.ebx, 12, 21) + 1;
        c.ways = Bits(r.ebx, 22, 31) + 1;
        const std::uint64_t sets = std::uint64_t{r.ecx} + 1;
        // The fields hold each value less one, hence the additions above. With 8 ways, 1
        // partition, 64-byte lines and 64 sets this gives 32768 bytes. Multiplying in 64 bits
        // avoids overflow.
        c.sizeBytes = std::uint64_t{c.ways} * partitions * c.lineBytes * sets;
        // The field is the sharing the processor's ID space allows; a machine with fewer logical
        // processors than that shares among all it has.
        if (counts.logical != 0) c.sharedBy = std::min(c.sharedBy, counts.logical);
        // Worked out from the capped sharing: 16 logical processors sharing by 2 make 8 instances.
        // An unknown processor count of 0 gives 0 instances.
        c.instances = DivideUp(counts.logical, c.sharedBy);
        caches.push_back(c);
    }
    return Merged(std::move(caches));
}

std::vector<CacheInfo> CachesFromAmdLegacy(const CpuidFunction& cpuid,
                                           const ProcessorCounts& counts) {
    std::vector<CacheInfo> caches;
    const unsigned cores = counts.cores;
    const unsigned threadsPerCore = cores != 0 ? DivideUp(counts.logical, cores) : 0;
    // These leaves do not say who shares a cache, so level 1 and 2 are taken as one per core,
    // shared by that core's threads. A size of 0 means the cache is absent and adds nothing.
    auto perCore = [&](CacheInfo c) {
        c.sharedBy = threadsPerCore;
        c.perCore = true;
        c.instances = cores;
        if (c.sizeBytes != 0) caches.push_back(c);
    };
    auto level1 = [&](std::uint32_t word, CacheKind kind) {
        CacheInfo c;
        c.level = 1;
        c.kind = kind;
        c.sizeBytes = std::uint64_t{Bits(word, 24, 31)} << 10;
        c.fullyAssociative = Bits(word, 16, 23) == 0xFF;
        // 0xFF marks full associativity and is no way count, so ways becomes 0 there.
        c.ways = c.fullyAssociative ? 0 : Bits(word, 16, 23);
        c.lineBytes = Bits(word, 0, 7);
        perCore(c);
    };
    if (cpuid(0x80000000u, 0).eax >= 0x80000005u) {
        const CpuidRegisters l1 = cpuid(0x80000005u, 0);
        level1(l1.ecx, CacheKind::Data);
        level1(l1.edx, CacheKind::Instruction);
    }
    if (cpuid(0x80000000u, 0).eax >= 0x80000006u) {
        const CpuidRegisters l23 = cpuid(0x80000006u, 0);
        CacheInfo l2;
        l2.level = 2;
        l2.sizeBytes = std::uint64_t{Bits(l23.ecx, 16, 31)} << 10;
        l2.fullyAssociative = Bits(l23.ecx, 12, 15) == 15;
        l2.ways = AmdWays(Bits(l23.ecx, 12, 15));
        l2.lineBytes = Bits(l23.ecx, 0, 7);
        perCore(l2);
        CacheInfo l3;
        l3.level = 3;
        // Level 3 is given in units of 512 KB, unlike level 2's 1 KB: a field of 64 means 32 MB.
        l3.sizeBytes = std::uint64_t{Bits(l23.edx, 18, 31)} * 512 * 1024;
        l3.fullyAssociative = Bits(l23.edx, 12, 15) == 15;
        l3.ways = AmdWays(Bits(l23.edx, 12, 15));
        l3.lineBytes = Bits(l23.edx, 0, 7);
        // Added without perCore: level 3 may span cores and the leaf does not say how many, so
        // sharing and instances keep their defaults.
        if (l3.sizeBytes != 0) caches.push_back(l3);
    }
    // Needs no merging, as each level and kind is added at most once.
    return caches;
}

CacheTopology ReportedCaches(std::string_view cpuTreeText, const CpuidFunction& cpuid,
                             const ProcessorCounts& counts) {
    if (auto fromKernel = CachesFromCpuTree(cpuTreeText); !fromKernel.empty())
        return {CacheSource::KernelFiles, std::move(fromKernel)};
    const std::string vendor = VendorOf(cpuid);
    const bool amdLike = vendor == "AuthenticAMD" || vendor == "HygonGenuine";
    // AMD sets the topology-extensions bit when 0x8000001D is there.
    const bool amdTopology =
        amdLike && cpuid(0x80000000u, 0).eax >= 0x8000001Du && Bit(cpuid(0x80000001u, 0).ecx, 22);
    const std::uint32_t leaf = amdLike ? 0x8000001Du : 4u;
    if (!amdLike || amdTopology) {
        // For AMD the check above has already shown that the leaf exists; for the others leaf 4
        // must lie within the highest basic leaf.
        const bool present = amdLike || cpuid(0, 0).eax >= 4;
        if (auto fromLeaf = present ? CachesFromDeterministicLeaf(cpuid, leaf, counts)
                                    : std::vector<CacheInfo>{};
            !fromLeaf.empty())
            return {CacheSource::CpuidDeterministic, std::move(fromLeaf)};
    }
    // Reached by AMD-like processors without the topology leaf, and by those whose leaf listed no
    // cache.
    if (amdLike)
        if (auto legacy = CachesFromAmdLegacy(cpuid, counts); !legacy.empty())
            return {CacheSource::CpuidAmdLegacy, std::move(legacy)};
    return {CacheSource::Unknown, {}};
}

}  // namespace platform
