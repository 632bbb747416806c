#pragma once
// What a refused allocation does in every mode that prints: one line, "not enough memory: ...",
// and exit 1, instead of an exception unwinding through Qt's painting into an abort.

// Installs it for allocations by new and for a std::bad_alloc nothing catches (a worker thread, a
// Qt callback); once, when the mode is known.
void EndOnOutOfMemory();
