/*
 * Checks the binary profile file byte by byte, its way back into memory, and what happens when it
 * is damaged. Most tests save a profile through ProFile, read or alter the raw bytes, start a
 * simulated new process and call Initialise() again; one calls the encoder and decoder directly.
 * The file holds 88 bytes of options, a name with its length in front, and then the player's
 * integers, so each offset after the name depends on the name's length. A damaged file is copied
 * aside, and whatever could be decoded is kept.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ProfileFixture.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "profile/ProFile.h"
#include "profile/ProFileFields.h"
#include "profile/ProFileFormat.h"

using namespace horde;
using horde::test::kBinary;

namespace {

// A failed read is reported but still returns, so the layout tests assert the size before they
// index into the result.
std::vector<uint8_t> Read(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(path, bytes, error)) << error;
    return bytes;
}

// Replaces the whole file. Binary mode keeps the bytes unchanged on every platform, and the
// temporary stream closes the file before the function returns.
void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Puts the number together from its lowest byte up, whatever the host's byte order: 00 03 00 00 is
// 3 x 256 = 768. Working unsigned keeps the top byte from being shifted into a sign bit, and at()
// throws if the offset is past the end.
int32_t Int32At(const std::vector<uint8_t>& b, size_t at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= uint32_t{b.at(at + i)} << (8 * i);
    return static_cast<int32_t>(u);
}

// Rebuilds the bit pattern lowest byte first and reinterprets it, so reals can be compared
// exactly.
double RealAt(const std::vector<uint8_t>& b, size_t at) {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= uint64_t{b.at(at + i)} << (8 * i);
    return std::bit_cast<double>(u);
}

// A profile whose every field differs from its default and from every other field.
structProFileData Distinct(std::string name) {
    structProFileData o = DefaultProFileData();
    // The option integers count down from -50, so the sixth, the screen height, gets -55; a later
    // test relies on that number.
    int32_t v = -50;
    for (const OptionInt& f : OptionInts())
        o.*f.member = v--;
    // Each step flips the sign and grows by 37 powers of ten, so the reals differ widely and a
    // swapped or shortened one cannot pass.
    double r = 1e-300;
    for (const OptionReal& f : OptionReals())
        o.*f.member = (r *= -3.1e37);
    // The countdown gave this field a negative number, but it names the current slot and the
    // player is in slot 0.
    o.iCurentPlayer = 0;
    o.strPlayerData[0].sPlayerName = std::move(name);
    v = 7000;
    // Numbered in declared order while the file uses stored order, so mixing up the two puts wrong
    // numbers at the offsets.
    for (const PlayerInt& f : PlayerIntsDeclared())
        o.strPlayerData[0].*f.member = v++;
    return o;
}

class ProFileBinary : public test::ProfileTest {
  protected:
    void SetUp() override { NewProcess(kBinary); }
    // Stores `profile` as the last process would have, and starts a new one.
    void Store(const structProFileData& profile) {
        // Initialise() loads the profile, so it must come before the assignment or it would
        // overwrite it.
        ProFile::Initialise();
        ProFile::str_ProFileData = profile;
        ProFile::SaveProFile();
        NewProcess(kBinary);
    }
};

TEST_F(ProFileBinary, TheDefaultFileHasTheExactLayout) {
    ProFile::Initialise();
    const std::vector<uint8_t> b = Read(ProfileFile());
    // Six integers and eight reals make 88 bytes, the name takes 1 + 8, and 47 player integers
    // take 188: 285 in all.
    ASSERT_EQ(b.size(), 285u);
    EXPECT_EQ(b[88], 8);
    EXPECT_EQ(std::string(b.begin() + 89, b.begin() + 97), "Player_0");
    EXPECT_EQ(Int32At(b, 16), 1) << "vibration";
    EXPECT_EQ(Int32At(b, 20), 768);
    // The default is a float widened to double, which is not the same number as the double 1.333.
    EXPECT_EQ(RealAt(b, 24), static_cast<double>(1.333f));
    EXPECT_EQ(RealAt(b, 56), 18.0);
    // The player's integers start at 97, after the name. Difficulty is the third, so it sits 2 x 4
    // = 8 bytes further on.
    EXPECT_EQ(Int32At(b, 97 + 8), 1) << "difficulty";
    EXPECT_EQ(Int32At(b, 97 + 16), 1) << "level count";
    EXPECT_EQ(Int32At(b, 97 + 40), 4) << "life";
}

TEST_F(ProFileBinary, EveryFieldSitsAtItsOffsetAndComesBackWhole) {
    // 200 bytes of name: its length takes two 7-bit groups.
    const std::string name = std::string(196, 'z') + "\xE2\x98\xA0!";
    const structProFileData profile = Distinct(name);
    Store(profile);
    const std::vector<uint8_t> b = Read(ProfileFile());
    // The length counts bytes, not characters: 196 letters, a three-byte symbol and one more
    // character make 200.
    ASSERT_EQ(b.size(), 88u + 2 + 200 + 188);
    const std::pair<size_t, int32_t structProFileData::*> ints[] = {
        {0, &structProFileData::iUseCurentProfile},    {4, &structProFileData::iCurentPlayer},
        {8, &structProFileData::OPTONS_iAntiAliasing}, {12, &structProFileData::OPTONS_iFullScren},
        {16, &structProFileData::OPTONS_iVibration},   {20, &structProFileData::OPTONS_iScrHeight},
    };
    for (auto [at, m] : ints)
        EXPECT_EQ(Int32At(b, at), profile.*m) << at;
    const std::pair<size_t, double structProFileData::*> reals[] = {
        {24, &structProFileData::OPTONS_dAspectRatio}, {32, &structProFileData::OPTONS_dSoundVol},
        {40, &structProFileData::OPTONS_dMusicVol},    {48, &structProFileData::OPTONS_dSFXVol},
        {56, &structProFileData::OPTONS_Sensitivity},  {64, &structProFileData::OPTONS_Rezerv_02},
        {72, &structProFileData::OPTONS_Rezerv_03},    {80, &structProFileData::OPTONS_Rezerv_04},
    };
    for (auto [at, m] : reals)
        EXPECT_EQ(RealAt(b, at), profile.*m) << at;
    // The low seven bits of 200 are 72, and 128 is added to say that another group follows; the
    // second byte holds the remaining 1. Reading back gives 72 + 1 x 128 = 200.
    EXPECT_EQ(b[88], 200 % 128 + 128);
    EXPECT_EQ(b[89], 1);
    using P = structPlayerData;
    // Written out by hand instead of taken from PlayerIntsStored(), so a change to that table's
    // order shows up here.
    const int32_t P::*slotOrder[] = {
        &P::iUseCurentSlot,
        &P::iGameFail,
        &P::iDifficult,
        &P::iTopScores,
        &P::i_TotalLevelCount,
        &P::iScoress,
        &P::i_CurentLevel,
        &P::iCoins,
        &P::iShowHelp,
        &P::iUpdateHut,
        &P::iCurentLife,
        &P::i_FerstStart,
        &P::i_TimeLimit,
        &P::iGameWiner,
        &P::i_CurentSubLevel,
        &P::i_Car,
        &P::i_SelectCar,
        &P::iBonus01,
        &P::iBonus02,
        &P::iBonus03,
        &P::iBonus04,
        &P::iBonus05,
        &P::iBonus06,
        &P::iBonus07,
        &P::iBonus08,
        &P::iBonus09,
        &P::iBonus10,
        &P::iShowHelpful_01,
        &P::iShowHelpful_02,
        &P::iShowHelpful_03,
        &P::iShowHelpful_04,
        &P::iShowHelpful_05,
        &P::iShowHelpful_06,
        &P::iShowHelpful_07,
        &P::iShowHelpful_08,
        &P::iShowHelpful_09,
        &P::iShowHelpful_10,
        &P::i_BoostLevel,
        &P::i_AccelerationLevel,
        &P::i_JumpLevel,
        &P::iItemCollectParts_04,
        &P::iItemCollectParts_05,
        &P::iItemCollectParts_06,
        &P::iItemCollectParts_07,
        &P::iItemCollectParts_08,
        &P::iItemCollectParts_09,
        &P::iItemCollectParts_10,
    };
    const size_t ints0 = 88 + 2 + 200;
    for (size_t i = 0; i < std::size(slotOrder); ++i)
        EXPECT_EQ(Int32At(b, ints0 + 4 * i), profile.strPlayerData[0].*slotOrder[i]) << i;

    ProFile::iQuestState[3] = 9;  // not part of the file
    ProFile::Initialise();
    EXPECT_EQ(ProFile::str_ProFileData, profile);
    EXPECT_EQ(ProFile::str_PlayerData, profile.strPlayerData[0]);
    // Quest states are not in the binary file, so loading puts them back to their starting values
    // and the 9 is lost.
    EXPECT_EQ(ProFile::iQuestState[0], 5);
    EXPECT_EQ(ProFile::iQuestState[3], 0);
}

// Where each field ends in a file whose slot is named with 8 bytes, in stored order.
struct FieldEnd {
    size_t end;
    std::function<bool(const structProFileData&, const structProFileData&)> same;
};
// Adds each field's size before recording it: the option integers end at 4 to 24, the reals at 32
// to 88, the name at 97 and the player's integers at 101 to 285. The 9 for the name is one length
// byte and eight letters, so the list fits only files with an eight-byte name.
std::vector<FieldEnd> FieldEnds() {
    std::vector<FieldEnd> out;
    size_t at = 0;
    for (const OptionInt& f : OptionInts())
        out.push_back({at += 4, [m = f.member](auto& a, auto& b) { return a.*m == b.*m; }});
    for (const OptionReal& f : OptionReals())
        out.push_back({at += 8, [m = f.member](auto& a, auto& b) { return a.*m == b.*m; }});
    out.push_back({at += 9, [](auto& a, auto& b) {
                       return a.strPlayerData[0].sPlayerName == b.strPlayerData[0].sPlayerName;
                   }});
    for (const PlayerInt& f : PlayerIntsStored())
        out.push_back({at += 4, [m = f.member](auto& a, auto& b) {
                           return a.strPlayerData[0].*m == b.strPlayerData[0].*m;
                       }});
    return out;
}

TEST_F(ProFileBinary, ATruncatedFileKeepsWhatItHoldsAndTheDefaultsForTheRest) {
    const structProFileData full = Distinct("Zombie_8");
    const structProFileData defaults = DefaultProFileData();
    Store(full);
    const std::vector<uint8_t> whole = Read(ProfileFile());
    ASSERT_EQ(whole.size(), 285u);
    // The cuts fall both between fields and inside them: 24, 88 and 97 are clean ends, 50 splits a
    // real, 89 leaves the name's length without its letters, 93 splits the name, and 284 lacks one
    // byte.
    for (size_t cut : {0, 3, 24, 50, 88, 89, 93, 97, 150, 284}) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + cut);
        Write(ProfileFile(), part);
        // Removes the copy from the round before, so that the check below sees the one made in
        // this round.
        std::filesystem::remove(ProfileFile() + ".damaged");
        NewProcess(kBinary);
        LogCapture log;
        ProFile::Initialise();
        // A field counts only if it is there completely. With a cut at 50, the real ending at 48
        // is kept, while the one ending at 56 gets its default and not half a number.
        for (const FieldEnd& f : FieldEnds())
            EXPECT_TRUE(f.same(ProFile::str_ProFileData, f.end <= cut ? full : defaults))
                << "field ending at " << f.end;
        EXPECT_EQ(ProFile::str_PlayerData, ProFile::str_ProFileData.strPlayerData[0]);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains(ProfileFile() + " is damaged"));
        EXPECT_EQ(Read(ProfileFile() + ".damaged"), part);
        EXPECT_EQ(Read(ProfileFile()), part) << "the damaged file is only replaced by a save";
    }
    // The file still has the last cut's 284 bytes. Saving writes a whole file again and leaves the
    // damaged copy as it was.
    ProFile::SaveProFile();
    EXPECT_EQ(Read(ProfileFile()).size(), 285u);
    EXPECT_EQ(Read(ProfileFile() + ".damaged").size(), 284u);
}

TEST_F(ProFileBinary, MalformedAndUnreadableFilesLoadTheDefaults) {
    Store(Distinct("Zombie_8"));
    std::vector<uint8_t> bytes = Read(ProfileFile());
    // Six bytes of 0xff each claim that another group follows, so the length does not end within
    // the five bytes allowed.
    std::fill(bytes.begin() + 88, bytes.begin() + 94, 0xff);  // a name length of six groups
    Write(ProfileFile(), bytes);
    {
        LogCapture log;
        ProFile::Initialise();
        EXPECT_TRUE(log.Contains("runs past five bytes")) << log.lines().at(0);
        EXPECT_EQ(ProFile::str_ProFileData.OPTONS_iScrHeight, -55) << "the options were read";
        // Nothing after a broken length can be located, so the player is all defaults, although
        // the options before it were kept.
        EXPECT_EQ(ProFile::str_PlayerData, DefaultProFileData().strPlayerData[0]);
    }

    // A folder where the file should be cannot be read: it is moved aside, and saves work.
    std::filesystem::remove(ProfileFile());
    std::filesystem::remove(ProfileFile() + ".damaged");
    std::filesystem::create_directory(ProfileFile());
    NewProcess(kBinary);
    LogCapture log;
    ProFile::Initialise();
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(ProfileFile() + ".damaged"));
    EXPECT_EQ(ProFile::str_ProFileData, DefaultProFileData());
    // Works only because the folder was moved away; a file cannot be written where a folder of
    // that name stands.
    ProFile::SaveProFile();
    EXPECT_EQ(Read(ProfileFile()).size(), 285u);
}

TEST_F(ProFileBinary, ExtremeRealsPassThroughAndBytesAfterTheLastSlotAreReported) {
    structProFileData profile = Distinct("x");
    profile.OPTONS_dSoundVol = 1e300;
    // NaN is not equal to itself, so it is checked with isnan() and the two profiles are not
    // compared as a whole.
    profile.OPTONS_dMusicVol = std::numeric_limits<double>::quiet_NaN();
    std::vector<uint8_t> bytes = EncodeProFile(profile);
    structProFileData back = DefaultProFileData();
    ProFileDecodeResult r = DecodeProFile(bytes, back);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.problem, "");
    EXPECT_EQ(back.OPTONS_dSoundVol, 1e300);
    EXPECT_TRUE(std::isnan(back.OPTONS_dMusicVol));
    EXPECT_EQ(back.strPlayerData, profile.strPlayerData);

    bytes.insert(bytes.end(), {1, 2, 3});
    // Starts from defaults again, so that values left by the first decoding cannot make the second
    // look right.
    back = DefaultProFileData();
    r = DecodeProFile(bytes, back);
    // `complete` and `problem` are separate answers: all fields can be present and the file still
    // be reported for its extra bytes.
    EXPECT_TRUE(r.complete) << "every field was read";
    EXPECT_NE(r.problem.find("3 bytes after the last field"), std::string::npos) << r.problem;
    EXPECT_EQ(back.strPlayerData, profile.strPlayerData);
}

// A name length that lost a few (8 to 5) shifts every later field: only the bytes left over
// at the end show it.
TEST_F(ProFileBinary, AShortenedNameLengthIsReportedAsDamageAndTheFieldsReadAsTheyDecode) {
    ProFile::Initialise();
    std::vector<uint8_t> bytes = Read(ProfileFile());
    ASSERT_EQ(bytes.at(88), 8);
    // The name now ends after "Playe" and the integers are read from 88 + 1 + 5 = 94 instead of
    // 97. They end at 94 + 188 = 282, which leaves three of the 285 bytes over, and those give the
    // damage away.
    bytes[88] = 5;
    Write(ProfileFile(), bytes);
    NewProcess(kBinary);
    LogCapture log;
    ProFile::Initialise();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains(ProfileFile() + " is damaged")) << log.lines()[0];
    EXPECT_EQ(ProFile::str_PlayerData.sPlayerName, "Playe");
    // The first integer is now made of the name's last three letters and the lowest byte of the
    // real one.
    EXPECT_EQ(ProFile::str_PlayerData.iUseCurentSlot, Int32At(bytes, 94));
    EXPECT_EQ(Read(ProfileFile() + ".damaged"), bytes);
    EXPECT_EQ(Read(ProfileFile()), bytes) << "the damaged file is only replaced by a save";
}

}  // namespace
