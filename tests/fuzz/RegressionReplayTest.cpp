// Every input the fuzzers ever found a fault with (fuzz/regressions/<target>/), and every seed
// (fuzz/corpus/<target>/), run through its target once more. A fault ends the case's process
// (a sanitizer report, an abort) or throws: each file is a case of its own, so one fault fails
// only its own case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "targets/Targets.h"

// A reference to a dead error list is a use after return; AddressSanitizer looks for those only
// when asked.
extern "C" const char* __asan_default_options() {
    return "detect_stack_use_after_return=1";
}

namespace {
namespace fs = std::filesystem;

struct Input {
    const horde::fuzz::Target* target;
    std::string kind;  // "regressions" or "corpus"
    fs::path file;
};

void PrintTo(const Input& in, std::ostream* os) {
    *os << in.file.string();
}

std::vector<Input> AllInputs() {
    std::vector<Input> inputs;
    for (const horde::fuzz::Target& t : horde::fuzz::Targets())
        for (const char* kind : {"regressions", "corpus"}) {
            const fs::path dir = fs::path(HORDE_SOURCE_DIR) / "fuzz" / kind / t.name;
            std::error_code ec;
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(dir, ec))
                if (e.is_regular_file() && e.path().filename() != "README.md")
                    files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (auto& f : files)
                inputs.push_back({&t, kind, f});
        }
    return inputs;
}

std::string CaseName(const testing::TestParamInfo<Input>& info) {
    std::string name = std::string(info.param.target->name) + "_" + info.param.kind + "_" +
                       info.param.file.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class Replay : public testing::TestWithParam<Input> {};

TEST_P(Replay, RunsCleanly) {
    const Input& in = GetParam();
    std::ifstream f(in.file, std::ios::binary);
    ASSERT_TRUE(f) << in.file;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
    EXPECT_EQ(in.target->run(bytes.data(), bytes.size()), 0) << in.file;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, testing::ValuesIn(AllInputs()), CaseName);

// The folders hold what they should: a replay that finds no files would pass without testing.
TEST(ReplayInputs, EveryTargetHasSeeds) {
    const std::vector<Input> inputs = AllInputs();
    for (const horde::fuzz::Target& t : horde::fuzz::Targets())
        EXPECT_TRUE(
            std::any_of(inputs.begin(), inputs.end(),
                        [&](const Input& in) { return in.target == &t && in.kind == "corpus"; }))
            << "no seeds for " << t.name;
}

}  // namespace
