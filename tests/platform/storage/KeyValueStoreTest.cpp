/*
 * Checks KeyValueStore through its own reads, through a second connection to the same SQLite file
 * and through captured log lines. Set calls collect as pending writes that the store itself can
 * already read; Save moves them to the database, where a new store on the same file finds them.
 * Other tests damage the database, lock it or put it in a folder that does not exist, and check
 * what the store reports and which values it still holds.
 */
#include "platform/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/storage/AppData.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

class KeyValueStoreTest : public testing::Test {
  protected:
    test::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string file = dir / "prefs.sqlite3";
};

TEST_F(KeyValueStoreTest, MissingKeysAndOtherKindsReadAsEmptyValues) {
    KeyValueStore kv(file);
    EXPECT_FALSE(kv.HasKey("a"));
    EXPECT_EQ(kv.GetInt("a"), 0);
    EXPECT_EQ(kv.GetFloat("a"), 0.0f);
    EXPECT_EQ(kv.GetString("a"), "");
    kv.SetString("a", "text");
    EXPECT_TRUE(kv.HasKey("a"));
    EXPECT_EQ(kv.GetInt("a"), 0);
    EXPECT_EQ(kv.GetFloat("a"), 0.0f);
    kv.SetInt("a", -7);  // a key takes the kind of its last write
    EXPECT_EQ(kv.GetInt("a"), -7);
    EXPECT_EQ(kv.GetString("a"), "");
}

TEST_F(KeyValueStoreTest, ValuesReachTheDatabaseOnlyAtSaveAndKeepEveryBit) {
    const float third = 1.0f / 3.0f;
    // Two UTF-8 bytes, quotes and a newline have to come back unchanged.
    const std::string name = "Zombi\xC3\xA9 \"0\"\n";
    {
        KeyValueStore kv(file);
        ASSERT_TRUE(kv.persistent());
        kv.SetInt("max", 2147483647);
        // Written as a difference because 2147483648 does not fit a 32-bit int, so negating that
        // literal would not give an int.
        kv.SetInt("min", -2147483647 - 1);
        kv.SetFloat("third", third);
        kv.SetFloat("negzero", -0.0f);
        kv.SetString("name", name);
        EXPECT_EQ(kv.GetFloat("third"), third) << "reads see unsaved writes";
        KeyValueStore other(file);
        EXPECT_FALSE(other.HasKey("max")) << "nothing is written before Save";
        EXPECT_TRUE(kv.Save());
        EXPECT_EQ(kv.pendingWrites(), 0u);
        kv.SetInt("unsaved", 1);  // dropped with the store: never saved
    }
    KeyValueStore kv(file);
    EXPECT_EQ(kv.GetInt("max"), 2147483647);
    EXPECT_EQ(kv.GetInt("min"), -2147483647 - 1);
    EXPECT_EQ(std::bit_cast<uint32_t>(kv.GetFloat("third")), std::bit_cast<uint32_t>(third));
    // -0.0f == 0.0f is true, so comparing the values would miss a lost sign.
    EXPECT_TRUE(std::signbit(kv.GetFloat("negzero")));
    EXPECT_EQ(kv.GetString("name"), name);
    EXPECT_FALSE(kv.HasKey("unsaved"));
}

TEST_F(KeyValueStoreTest, RewritingTheSameValueLeavesNothingPending) {
    KeyValueStore kv(file);
    kv.SetInt("a", 1);
    kv.SetFloat("b", 0.5f);
    kv.SetString("c", "x");
    ASSERT_TRUE(kv.Save());
    kv.SetInt("a", 1);
    kv.SetFloat("b", 0.5f);
    kv.SetString("c", "x");
    EXPECT_EQ(kv.pendingWrites(), 0u);
    // The two writes to b count once, and the changed a makes the second pending write.
    kv.SetFloat("b", 0.25f);
    kv.SetFloat("b", 0.75f);
    kv.SetInt("a", 2);
    EXPECT_EQ(kv.pendingWrites(), 2u);
}

// Values another program wrote where this store keeps 32-bit integers.
TEST_F(KeyValueStoreTest, DamagedIntegersReadAsTheNearestIntegerOnceLoggedAndStayStored) {
    KeyValueStore(file).Save();  // creates the table
    // Whole numbers outside 32 bits read as the nearer limit, also when stored as text: 3000000000
    // gives 2147483647. A real or a text that is a whole number reads as that number, while a
    // fraction or any other text gives 0, so 2.5 is not rounded.
    const struct {
        const char* key;
        const char* stored;  // as SQL
        int32_t reads;
    } cases[] = {
        {"QR_0", "3000000000", 2147483647},
        {"low", "-3000000000", -2147483647 - 1},
        {"huge", "9223372036854775807", 2147483647},
        {"real", "5.0", 5},
        {"text", "'-42'", -42},
        {"bigtext", "'30000000000'", 2147483647},
        {"half", "2.5", 0},
        {"word", "'many'", 0},
        {"numberish", "'42abc'", 0},
        {"nan", "'nan'", 0},
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // quote() returns the value as an SQL literal, which shows its type as well: a text -42 comes
    // back in quotes, an integer without them. The result is copied into a string before
    // sqlite3_finalize, which ends the life of the column's text.
    auto raw = [&](const std::string& key) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT quote(value) FROM kv WHERE key = ?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string out = sqlite3_step(q) == SQLITE_ROW
                              ? reinterpret_cast<const char*>(sqlite3_column_text(q, 0))
                              : "(none)";
        sqlite3_finalize(q);
        return out;
    };
    for (auto& c : cases)
        ASSERT_EQ(
            sqlite3_exec(
                db,
                ("INSERT INTO kv VALUES('" + std::string(c.key) + "', " + c.stored + ")").c_str(),
                nullptr, nullptr, nullptr),
            SQLITE_OK)
            << c.key;
    // Taken before the store opens the damaged rows, as the reference for the end. Comparing with
    // this and not with the SQL above leaves out any conversion made on insertion.
    std::vector<std::string> before;
    for (auto& c : cases)
        before.push_back(raw(c.key));

    LogCapture log;
    {
        KeyValueStore kv(file);
        kv.SetInt("fine", 7);
        // The second round must give the same values without logging again: 10 cases, 10 lines.
        for (int twice = 0; twice < 2; ++twice)
            for (auto& c : cases)
                EXPECT_EQ(kv.GetInt(c.key), c.reads) << c.key;
        EXPECT_EQ(kv.GetInt("fine"), 7);
        EXPECT_EQ(log.lines().size(), std::size(cases)) << "one line per damaged key";
        for (auto& c : cases)
            EXPECT_TRUE(log.Contains(": " + std::string(c.key) + " holds")) << c.key;
        // This is the number GetInt returned for the stored 3000000000. Writing it back must not
        // replace the original, while the same Save does store fine.
        kv.SetInt("QR_0", 2147483647);  // what a save of the loaded profile writes
        EXPECT_TRUE(kv.Save());
    }
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(raw(cases[i].key), before[i]) << cases[i].key;
    EXPECT_EQ(raw("fine"), "7");
    sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, ADamagedDatabaseIsMovedAsideAndAFreshOneStarted) {
    std::ofstream(file) << "this was never a database, but it is long enough to look like one";
    LogCapture log;
    KeyValueStore kv(file);
    EXPECT_TRUE(kv.persistent());
    EXPECT_TRUE(log.Contains(file + ".damaged"));
    EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
    EXPECT_FALSE(kv.HasKey("a"));
    // The fresh database has to work too, so a value goes through Save and is read by another
    // store.
    kv.SetInt("a", 3);
    ASSERT_TRUE(kv.Save());
    EXPECT_EQ(KeyValueStore(file).GetInt("a"), 3);
}

TEST_F(KeyValueStoreTest, AnUnopenableDatabaseKeepsValuesInMemory) {
    LogCapture log;
    KeyValueStore kv(dir / "missing/folder/prefs.sqlite3");
    EXPECT_FALSE(kv.persistent());
    EXPECT_TRUE(log.Contains("in memory only"));
    kv.SetInt("a", 5);
    EXPECT_EQ(kv.GetInt("a"), 5);
    EXPECT_FALSE(kv.Save());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(kv.error().rfind("cannot open " + dir / "missing/folder/prefs.sqlite3", 0), 0u)
        << kv.error();
}

TEST_F(KeyValueStoreTest, AFailedSaveKeepsItsWritesForTheNextOne) {
    KeyValueStore kv(file);
    kv.SetInt("a", 1);
    // Another connection holds the write lock for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without waiting for a first write, so Save finds the
    // database busy.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    EXPECT_FALSE(kv.Save());
    EXPECT_TRUE(log.Contains("stay pending"));
    EXPECT_EQ(kv.error().rfind("cannot save " + file + ": ", 0), 0u) << kv.error();
    EXPECT_EQ(kv.pendingWrites(), 1u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(kv.Save());
    EXPECT_EQ(kv.error(), "") << "saved after all";
    EXPECT_EQ(KeyValueStore(file).GetInt("a"), 1);
}

TEST_F(KeyValueStoreTest, TheDefaultStoreLivesInTheDataFolderUntilTheProcessReset) {
    // Set before Default is called here, since the store's path is expected under this folder.
    AppData::SetFolder(dir.path());
    KeyValueStore& kv = KeyValueStore::Default();
    EXPECT_EQ(kv.file(), dir / "prefs.sqlite3");
    kv.SetInt("a", 9);
    ASSERT_TRUE(kv.Save());
    EXPECT_EQ(&KeyValueStore::Default(), &kv);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3"));
}

}  // namespace
