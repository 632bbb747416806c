/*
 * Checks the processor description, a set of named strings built from text in the format of
 * /proc/cpuinfo. Captured files are read through a replaceable path, and short texts go straight
 * to ParseCpuInfo. Opening or parsing yields an empty optional when there is no processor to
 * describe, whereas a single missing value reads as an empty string.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/processor_description.h"

namespace {

struct Captured {
    const char* file;
    const char* identifier;
    const char* vendor;
    const char* name;
};

std::ostream& operator<<(std::ostream& out, const Captured& c) {
    return out << c.file;
}

class ProcessorDescriptionFile : public ::testing::TestWithParam<Captured> {
  protected:
    // The path outlives a test, so it is reset here, which also happens when an ASSERT ends the
    // test early.
    void TearDown() override { platform::SetProcessorDescriptionPath({}); }
};

TEST_P(ProcessorDescriptionFile, ReadsTheFirstProcessor) {
    const Captured& c = GetParam();
    platform::SetProcessorDescriptionPath(std::string(KESTROVIA_FIXTURES) + "/" + c.file);
    const auto key = platform::OpenProcessorDescription();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->ReadString("Identifier"), c.identifier);
    EXPECT_EQ(key->ReadString("VendorIdentifier"), c.vendor);
    EXPECT_EQ(key->ReadString("ProcessorNameString"), c.name);
    // A name the key does not hold gives the same empty string as a value the source lacked.
    EXPECT_EQ(key->ReadString("NoSuchValue"), "");
}

// The identifier's prefix follows the vendor: AMD64 or Intel64 here. The third capture has no
// model name, which must not stop the other values from being read.
INSTANTIATE_TEST_SUITE_P(
    Captures, ProcessorDescriptionFile,
    ::testing::Values(Captured{"cpuinfo_amd.txt", "AMD64 Family 26 Model 2 Stepping 1",
                               "AuthenticAMD", "AMD EPYC"},
                      Captured{"cpuinfo_intel.txt", "Intel64 Family 6 Model 85 Stepping 7",
                               "GenuineIntel", "Intel(R) Xeon(R) Gold 6248 CPU @ 2.50GHz"},
                      Captured{"cpuinfo_no_model_name.txt", "AMD64 Family 26 Model 2 Stepping 1",
                               "AuthenticAMD", ""}));

TEST(ProcessorDescription, UnreadableSourceCannotBeOpened) {
    // On Linux a directory can be opened for reading and fails only at the read, so the two paths
    // cover both points of failure.
    for (const char* path : {"/nonexistent/cpuinfo", "/"}) {  // missing; a directory
        platform::SetProcessorDescriptionPath(path);
        EXPECT_FALSE(platform::OpenProcessorDescription().has_value()) << path;
    }
    platform::SetProcessorDescriptionPath({});
    EXPECT_TRUE(platform::OpenProcessorDescription().has_value());  // /proc/cpuinfo again
}

TEST(ProcessorDescription, ParsedText) {
    // Only the first processor counts: its missing name is not taken from the second.
    const auto first = platform::ParseCpuInfo(
        "processor\t: 0\nvendor_id\t: HygonGenuine\ncpu family\t: 24\nmodel\t\t: 1\n"
        "stepping\t: 2\n\nprocessor\t: 1\nmodel name\t: Second\n");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->ReadString("Identifier"), "AMD64 Family 24 Model 1 Stepping 2");
    EXPECT_EQ(first->ReadString("ProcessorNameString"), "");

    // Just one blank after the colon belongs to the separator: of the three before the name, two
    // remain. The stepping comes after the name here, so the identifier cannot depend on that line
    // order.
    const auto other = platform::ParseCpuInfo(
        "processor\t: 0\nvendor_id\t: CentaurHauls\ncpu family\t: 7\nmodel\t\t: 27\n"
        "model name\t:   Padded name\nstepping\t: 0\n");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->ReadString("Identifier"), "x86_64 Family 7 Model 27 Stepping 0");
    EXPECT_EQ(other->ReadString("ProcessorNameString"), "  Padded name");  // leading blanks kept

    // Text with no processor entry gives no key at all, whether it is empty or merely about
    // something else.
    EXPECT_FALSE(platform::ParseCpuInfo("").has_value());
    EXPECT_FALSE(platform::ParseCpuInfo("MemTotal: 1 kB\n").has_value());
}

TEST(ProcessorDescription, TextEndsAtItsFirstNul) {
    const platform::ProcessorDescriptionKey key(
        {{"ProcessorNameString", std::string("abc\0def", 7)}});
    EXPECT_EQ(key.ReadString("ProcessorNameString"), "abc");
}

}  // namespace
