// The shipped texts: every key the interface and its tips name has a text in all seven
// languages, and each text fits the width of its label.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/content/Library.h"
#include "platform/ui/Localization.h"

using namespace horde;

namespace {

// Characters of UTF-8 text (a letter with an accent is one).
size_t Characters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

TEST(ShippedTexts, EveryTextFitsItsLabelInEveryLanguage) {
    ContentLibrary lib(HORDE_SOURCE_DIR "/content");
    ContentErrors errors;
    ASSERT_TRUE(Localization::Load(lib, errors));
    // The interface font (DejaVu Sans) averages a little over half its size per character of
    // mixed text; capitals and wide letters run wider, so this is an estimate with a margin.
    constexpr float kAdvance = 0.58f;
    int labels = 0;
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& j,
                                                                    const std::string& at) {
        if (j.is_array())
            for (size_t i = 0; i < j.size(); ++i)
                walk(j[i], at + "/" + std::to_string(i));
        if (!j.is_object())
            return;
        if (j.value("type", "") == "Label" && j.contains("key")) {
            ++labels;
            const std::string key = j["key"];
            const float width = j["size"][0];
            const float font = j.value("fontSize", 32.0f);
            for (const std::string& code : Localization::Languages()) {
                const std::string* text = Localization::Find(code, key);
                ASSERT_NE(text, nullptr) << code << " " << key;
                EXPECT_LE(Characters(*text) * font * kAdvance, width)
                    << code << " \"" << *text << "\" at " << at;
            }
        }
        for (auto& [k, v] : j.items())
            walk(v, at + "/" + k);
    };
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(HORDE_SOURCE_DIR "/content/ui")) {
        const std::string name = "ui/" + entry.path().filename().string();
        auto panel = lib.ReadJson(name, errors);
        ASSERT_TRUE(panel) << errors.front().ToString();
        walk(*panel, name);
        ++files;
    }
    EXPECT_GE(files, 10) << "the interface and its nine tips";
    EXPECT_GT(labels, 20);
}

}  // namespace
