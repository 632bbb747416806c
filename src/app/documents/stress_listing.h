#pragma once
// The stress runs of the result history as --history lists them, in text and JSON. Qt-free.
#include <string>
#include <vector>

#include "app/format/json.h"
#include "history/stress_record.h"

// One line per stress run, in the order given, under a heading; nothing for none.
class StressTable {
  public:
    void Add(const history::StressRecord& run);
    std::vector<std::string> Lines() const;

  private:
    std::vector<std::vector<std::string>> rows_;
};

// The stress run as it is stored.
Json StressRunJson(const history::StressRecord& run);
