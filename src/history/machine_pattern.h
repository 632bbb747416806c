#pragma once
// Which machines a comparison across machines takes: those whose description holds the pattern,
// letters compared without regard to case (any Unicode letter with a small form). Qt-free.
#include <string>

#include "history/run_record.h"

namespace history {

// "web-7: AMD EPYC 7B13, 2 logical processors, 7936 MiB, kernel 6.1.0-13-amd64": the machine as
// --history describes it, its host name first where known (its texts unfiltered here; printing
// makes them safe).
std::string MachineDescription(const Machine& machine);

class MachinePattern {
  public:
    explicit MachinePattern(std::string text);
    bool Matches(const Machine& machine) const;
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
    std::string folded_;
};

}  // namespace history
