// Trial execution: each probe runs between a sigsetjmp and the fault handlers; a fault jumps back
// and counts as absence of the extension.
#include "platform/instruction_probe.h"

#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <iterator>

#include "platform/x87.h"

namespace platform {
namespace {

// The operand the 3DNow! and SSE probes load: zero, written by nobody.
std::uint32_t ProbeOperand = 0;

constexpr int FaultSignals[] = {SIGILL, SIGSEGV, SIGBUS, SIGFPE};

// Per thread, so that a fault on another thread while a probe runs is not taken for the probe's.
thread_local sigjmp_buf probeJump;
thread_local volatile sig_atomic_t probeArmed = 0;

void OnFault(int signal) {
    if (probeArmed != 0) {
        probeArmed = 0;
        siglongjmp(probeJump, 1);
    }
    // Not ours: let the default action happen when the instruction faults again.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
}

// Installs the fault handlers for its lifetime and puts the previous ones back.
class FaultHandlers {
  public:
    FaultHandlers() {
        struct sigaction action {};
        action.sa_handler = &OnFault;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < Count; ++i) sigaction(FaultSignals[i], &action, &previous_[i]);
    }
    ~FaultHandlers() {
        for (int i = 0; i < Count; ++i) sigaction(FaultSignals[i], &previous_[i], nullptr);
    }
    FaultHandlers(const FaultHandlers&) = delete;
    FaultHandlers& operator=(const FaultHandlers&) = delete;

  private:
    static constexpr int Count = static_cast<int>(std::size(FaultSignals));
    struct sigaction previous_[Count] {};
};

// The registers each probe writes are named as clobbers. MMX registers share the x87 stack; no
// x87 value is live here, and EMMS leaves the stack empty again.
[[gnu::noinline]] void RunProbe(InstructionSet set) {
    switch (set) {
        case InstructionSet::MMX:
            asm volatile(
                "movd %0, %%mm0\n\t"
                "emms"
                :
                : "r"(0)
                : "mm0");
            break;
        case InstructionSet::ThreeDNow:
            asm volatile(
                "movd %0, %%mm0\n\t"
                "pfmul %%mm1, %%mm0\n\t"
                "emms"
                :
                : "m"(ProbeOperand)
                : "mm0", "mm1");
            break;
        case InstructionSet::SSE:
            asm volatile(
                "movss %0, %%xmm0\n\t"
                "movss %0, %%xmm1\n\t"
                "addss %%xmm1, %%xmm0\n\t"
                "emms"
                :
                : "m"(ProbeOperand)
                : "xmm0", "xmm1");
            break;
        case InstructionSet::SSE2:
            asm volatile(
                "movss %0, %%xmm0\n\t"
                "movss %0, %%xmm1\n\t"
                "addsd %%xmm1, %%xmm0\n\t"
                "emms"
                :
                : "m"(ProbeOperand)
                : "xmm0", "xmm1");
            break;
        case InstructionSet::SSE3:
            asm volatile(
                "movss %0, %%xmm0\n\t"
                "movss %0, %%xmm1\n\t"
                "addsubps %%xmm1, %%xmm0\n\t"
                "emms"
                :
                : "m"(ProbeOperand)
                : "xmm0", "xmm1");
            break;
    }
}

// A probe that faulted half-way may leave the x87 unit in MMX state (a full tag word) or with
// another control word: start it afresh with the default one.
void ResetX87() {
    asm volatile(
        "fninit\n\t"
        "fldcw %0"
        :
        : "m"(DefaultFpuControlWord));
}

}  // namespace

bool ProbeInstructionSet(InstructionSet set) {
    const FaultHandlers handlers;
    volatile bool completed = false;  // volatile: read again after the jump back
    if (sigsetjmp(probeJump, 1) == 0) {
        probeArmed = 1;
        RunProbe(set);
        probeArmed = 0;
        completed = true;
    }
    if (!completed) ResetX87();
    return completed;
}

}  // namespace platform
