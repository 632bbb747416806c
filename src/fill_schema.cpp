// Writes the published JSON schema at build time: its template with the workload lists filled in
// from the workload records, so the schema names exactly the workloads this program runs.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "app/documents/schema_lists.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEMPLATE OUTPUT\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string schemaTemplate{std::istreambuf_iterator<char>(in), {}};
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    try {
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << FilledSchema(schemaTemplate);
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
