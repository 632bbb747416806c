// Files named to --export, --metrics and --plot, run as a user runs them: what stands at the name
// and is not a plain file (a device node, a fifo, a link to one, a folder) is written into or
// refused, never replaced by a file; no name of the result history's own files is ever written.
// The device nodes are stand-ins the test makes (root only), never those of /dev.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "history/result_store.h"
#include "support/history_records.h"
#include "support/program_process.h"
#include "support/stand_in_targets.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QString Name(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The same small run for every mode that measures; the file goes last.
QStringList Mode(const char* mode, const fs::path& file) {
    if (std::strcmp(mode, "export") == 0) return {"--export", Name(file)};
    return {"--stress", "1s", "--threads", "1", "--memory", "8M", QString("--") + mode, Name(file)};
}

struct Standing {
    const char* what;
    void (*make)(const fs::path& target, const fs::path& aside);
    bool needsRoot;
    const char* said;  // nullptr: written, exit 0; else on standard error, exit 1
};

using namespace stand_in;

class OutputTarget : public ::testing::TestWithParam<std::tuple<const char*, Standing>> {};

TEST_P(OutputTarget, IsWrittenIntoOrRefusedNeverReplaced) {
    const auto& [mode, kind] = GetParam();
    TempFolder folder;
    if (const std::string refused = DeviceNodesRefused(folder.Path());
        kind.needsRoot && !refused.empty())
        GTEST_SKIP() << refused;
    history::RunRecord run = history_records::SampleRun(100);
    ASSERT_TRUE(history::SaveRun(folder.Store(), run).saved);
    const fs::path target = folder.Path() / "out.png";
    const fs::path aside = folder.Path() / "aside";
    kind.make(target, aside);
    const auto before = TypeAndInode(target), asideBefore = TypeAndInode(aside);

    // A fifo's reader, let go at the end should the program never open it.
    std::string read;
    std::thread reader;
    if (fs::is_fifo(target)) reader = std::thread([&] { read = Bytes(target); });
    const ProgramRun program = RunKestrovia(Mode(mode, target), Name(folder.Path()));
    if (reader.joinable()) {
        const int release = open(target.c_str(), O_WRONLY | O_NONBLOCK);
        if (release >= 0) close(release);
        reader.join();
        EXPECT_FALSE(read.empty()) << "nothing reached the fifo";
    }

    if (kind.said == nullptr) {
        EXPECT_EQ(program.exitCode, 0) << program.err;
    } else {
        EXPECT_EQ(program.exitCode, 1);
        EXPECT_NE(program.err.find("cannot write '" + target.string() + "': " + kind.said),
                  std::string::npos)
            << program.err;
    }
    EXPECT_EQ(TypeAndInode(target), before);
    EXPECT_EQ(TypeAndInode(aside), asideBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OutputTarget,
    ::testing::Combine(
        ::testing::Values("export", "metrics", "plot"),
        ::testing::Values(Standing{"NullDevice", NullDevice, true, nullptr},
                          Standing{"FullDevice", FullDevice, true, "No space left on device"},
                          Standing{"LinkToNullDevice", LinkToNullDevice, true, nullptr},
                          Standing{"Fifo", Fifo, false, nullptr},
                          Standing{"Folder", Folder, false, "Is a directory"})),
    [](const auto& c) { return std::string(std::get<0>(c.param)) + std::get<1>(c.param).what; });

// The store and its log, by any name: refused before anything is measured, every run kept.
TEST(OutputTargetProcess, TheResultHistoryIsNeverAnOutputFile) {
    TempFolder folder;
    history::RunRecord run = history_records::SampleRun(100);
    ASSERT_TRUE(history::SaveRun(folder.Store(), run).saved);
    fs::create_directory_symlink(folder.Store().parent_path(), folder.Path() / "data");
    fs::create_symlink(folder.Store(), folder.Path() / "store.png");  // a plot's name must end so
    const std::string store = Bytes(folder.Store());
    for (const char* mode : {"export", "metrics", "plot"}) {
        for (const fs::path& name :
             {folder.Store(), folder.Path() / "data" / ".." / "kestrovia" / "results.sqlite",
              folder.Path() / "data" / "results.sqlite-wal", folder.Path() / "store.png"}) {
            if (std::strcmp(mode, "plot") == 0 && name.extension() != ".png") continue;
            const ProgramRun program = RunKestrovia(Mode(mode, name), Name(folder.Path()));
            EXPECT_EQ(program.exitCode, 1) << mode << " " << name;
            EXPECT_EQ(program.out, "") << "nothing was measured";
            EXPECT_EQ(program.err, "kestrovia: cannot write '" + name.string() +
                                       "': it is a file of the result history\n");
        }
    }
    EXPECT_EQ(Bytes(folder.Store()), store);
    const ProgramRun history = RunKestrovia({"--history"}, Name(folder.Path()));
    EXPECT_EQ(history.exitCode, 0) << history.err;
    EXPECT_NE(history.out.find("Test CPU 3000"), std::string::npos) << history.out;
}

}  // namespace
