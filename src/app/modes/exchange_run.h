#pragma once
// --export and --import: the result history's runs written to and added from JSON lines files.
struct CommandLine;

// Exit code: 0 when written, 1 when the store could not be read or the file not written.
int RunExport(const CommandLine& options);
// Exit code: 0 when every line was taken (runs already stored included), 1 when the file or a
// line of it was refused or the store could not be written; then nothing of the file was added.
int RunImport(const CommandLine& options);
