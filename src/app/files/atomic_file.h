#pragma once
// Writes a file the user named whole or not at all, so that a full disk never leaves a cut file,
// and never puts a plain file in place of a device, a fifo or the result history. Qt-free.
#include <sys/types.h>

#include <string>
#include <string_view>

// The calls that can fail once the temporary file is open, replaceable so that a test can make
// any one of them fail as a full disk or a failing device would.
struct FileCalls {
    ssize_t (*write)(int, const void*, size_t);
    int (*fsync)(int);
    int (*close)(int);
};

// write(2), fsync(2), close(2).
const FileCalls& SystemFileCalls();

// Empty when a file can be written under `target`: it names no folder and none of the result
// history's files, and its folder takes a new file (tried by creating one there and removing it
// again, which also answers for root and for read-only mounts), or it is a device or fifo this user
// may write. Else why not, as "cannot write 'NAME': Permission denied". Meant for before a long
// measurement whose result goes into `target`.
std::string CheckFileWritable(const std::string& target);

// Writes `bytes` under `target`. A plain file (or none) is replaced whole: the bytes go into a new
// file in the same folder (created exclusively with the mode any new file gets from the umask, so
// 0644 under the usual 022), every write, the fsync and the close checked, which is then renamed
// over it, so that a reader sees the old file or the new one, never a part. A symlink is followed,
// never replaced: the file it leads to is replaced so, and one that leads nowhere is refused. What
// is no plain file (a device, a fifo, a terminal, /dev/stdout) is written into as it stands, never
// renamed over; a folder and the result history's own files (IsHistoryFile) are refused. `target`
// is used as the bytes given (a name that is not UTF-8 stays as it is). Returns empty when written;
// otherwise no temporary is left, a replaced file is untouched and the text says why:
// "cannot write 'NAME': No space left on device".
std::string WriteFileAtomically(const std::string& target, std::string_view bytes,
                                const FileCalls& calls = SystemFileCalls());

// As WriteFileAtomically, with the bytes read from the descriptor `source`, from its offset to its
// end, in pieces: a document of any length in little memory (a read that fails is said as a write
// that fails would be).
std::string WriteFileAtomicallyFrom(const std::string& target, int source,
                                    const FileCalls& calls = SystemFileCalls());
