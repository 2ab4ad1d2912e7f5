/*
 * Runs the file functions on real files, with a new TempDir in each test, and checks the disk as
 * well as the return values. Content written by ReplaceFile is read back through ReadWholeFile,
 * and listing the folder afterwards shows whether anything was left over or wrongly removed.
 * Failing calls are judged by a false result, the text put into a string and, for reads, an output
 * vector that ends up empty.
 */
#include "platform/storage/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

using namespace horde;

namespace {

// Sorted because directory_iterator gives entries in no set order; folders are listed too, but not
// what is in them.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(folder))
        out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Files, ReplaceWritesTheWholeContentAndLeavesNoTemporaryBehind) {
    test::TempDir dir;
    const std::string path = dir / "p.dat";
    // These 27 bytes outnumber the 5 that follow, so an overwrite that did not truncate would
    // leave a tail and make the read-back differ. The unnamed stream closes at the semicolon,
    // which puts the text on disk before the replacement.
    std::ofstream(path) << "an older and longer content";
    const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0};
    std::string error;
    ASSERT_TRUE(ReplaceFile(path, bytes, error)) << error;
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back, error)) << error;
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"p.dat"});
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_read,
              std::filesystem::perms::owner_read);
}

TEST(Files, FailuresSayWhyAndTouchNothing) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(ReplaceFile(dir / "missing/p.dat", std::vector<uint8_t>{1}, error));
    EXPECT_NE(error.find("missing/p.dat"), std::string::npos) << error;
    EXPECT_TRUE(Names(dir.path()).empty());

    // Starts non-empty, so an empty vector afterwards shows that the failed call cleared it.
    std::vector<uint8_t> out{7};
    error.clear();
    EXPECT_FALSE(ReadWholeFile(dir / "nothing.dat", out, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(out.empty());
    error.clear();
    EXPECT_FALSE(ReadWholeFile(dir.path(), out, error)) << "a folder is not a file";
    EXPECT_FALSE(error.empty());
}

TEST(Files, OnlyTheTemporariesOfAReplacementAreStale) {
    test::TempDir dir;
    // A player's own copies beside the file look like nothing a save makes, whatever their
    // length or letters; the older saves' temporaries (the file's name in front) go too.
    for (const char* name :
         {"p.dat", "p.dat.backup", "p.dat.old123", "p.dat.damaged", "p.dat.~horde-save-a1B2c3",
          "p.dat.~horde-save-a1B2c", "q.dat.~horde-save-a1B2c3", ".~horde-save-Zz09aB",
          ".~horde-save-Zz09a", ".~horde-save-Zz09a-"})
        std::ofstream(dir / name) << "x";
    // The name has the shape of a removable temporary's, but this is a folder and has to stay.
    std::filesystem::create_directory(dir / "p.dat.~horde-save-zzzzzz");
    RemoveStaleTemporaries(dir / "p.dat");
    // Two of the eleven entries go: p.dat.~horde-save-a1B2c3 and .~horde-save-Zz09aB. Five
    // characters at the end, a sixth that is a dash, or q.dat in front keep a name.
    EXPECT_EQ(Names(dir.path()),
              (std::vector<std::string>{".~horde-save-Zz09a", ".~horde-save-Zz09a-", "p.dat",
                                        "p.dat.backup", "p.dat.damaged", "p.dat.old123",
                                        "p.dat.~horde-save-a1B2c", "p.dat.~horde-save-zzzzzz",
                                        "q.dat.~horde-save-a1B2c3"}));
}

TEST(Files, AFileOfAnyLegalNameCanBeReplaced) {
    // The temporary's name does not grow with the file's: 255 bytes is the longest name.
    test::TempDir dir;
    // The mark .~horde-save- and six characters take 19 bytes: added to a name of 236 they make
    // exactly 255, to one of 237 a byte too many.
    for (size_t length : {1, 236, 237, 255}) {
        const std::string path = dir / std::string(length, 'n');
        const std::vector<uint8_t> bytes(length % 7, 42);
        std::string error;
        EXPECT_TRUE(ReplaceFile(path, bytes, error)) << length << ": " << error;
        std::vector<uint8_t> back;
        EXPECT_TRUE(ReadWholeFile(path, back, error)) << length << ": " << error;
        EXPECT_EQ(back, bytes) << length;
        // Removed so that whatever the last listing finds can only be a leftover of a replacement.
        std::filesystem::remove(path);
    }
    EXPECT_TRUE(Names(dir.path()).empty());
}

TEST(Files, OnlyRegularFilesAreReadAndNothingWaitsOnTheOthers) {
    test::TempDir dir;
    // A FIFO blocked the open itself, until a writer came.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    // The expected reason is the same as for the fifo itself, so the kind is judged on the link's
    // target.
    std::filesystem::create_symlink(dir / "fifo", dir / "link-to-fifo");
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir / "fifo", "not a regular file"},
        {dir / "link-to-fifo", "not a regular file"},
        {dir / "folder", "a folder, not a file"},
        {"/dev/null", "not a regular file"},
        {dir / "nothing", "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out{7};
        std::string reason, error;
        EXPECT_FALSE(ReadRegularFile(c.path, out, reason)) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
        EXPECT_TRUE(out.empty()) << c.path;
        EXPECT_FALSE(ReadWholeFile(c.path, out, error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

}  // namespace
