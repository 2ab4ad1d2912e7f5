/*
 * Supplies the content tests with a component type covering many field kinds, its registration,
 * and a temporary folder to write files into. RegisterTestTypes binds JSON names to Gadget members
 * and must run before content naming them is loaded. TempContent creates its folder on
 * construction and deletes it on destruction, so a library reading from it should be used within
 * its lifetime.
 */
#pragma once
// A throw-away content folder and a few component types that use every kind of field.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/Library.h"

namespace horde::testing {

// Angry is 5, not 1: content may name any value, not only the first few.
enum class Mood { Calm = 0, Angry = 5 };
// Pairs the names used in content with their values; the registry takes this table for parsing and
// for writing names back.
inline constexpr EnumMember<Mood> kMoodMembers[] = {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}};

// The defaults differ from the values the tests load, so a field that was skipped shows up.
// awakeCount is not registered, which keeps it out of reach of content.
struct Gadget : Component {
    int count = 0;
    float speed = 1;
    bool on = false;
    std::string label;
    Vec3 offset{0, 0, 0};
    Quat turn = Identity();
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> steps;
    Ref<Object> target;
    Ref<Transform> anchor;
    Ref<Gadget> buddy;
    std::vector<Ref<Transform>> path;
    TemplateRef spawn;
    SceneName next;
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};

// Called before each content test on the same global registry, so it has to bear being repeated.
inline void RegisterTestTypes() {
    auto& r = ComponentRegistry::Get();
    r.RegisterEnum("Mood", kMoodMembers);
    r.Register<Gadget>("Gadget")
        .Field("count", &Gadget::count)
        .Field("speed", &Gadget::speed)
        .Field("on", &Gadget::on)
        .Field("label", &Gadget::label)
        .Field("offset", &Gadget::offset)
        .Field("turn", &Gadget::turn)
        .Field("tint", &Gadget::tint)
        .Field("mood", &Gadget::mood)
        .Field("steps", &Gadget::steps)
        .Field("target", &Gadget::target)
        .Field("anchor", &Gadget::anchor)
        .Field("buddy", &Gadget::buddy)
        .Field("path", &Gadget::path)
        .Field("spawn", &Gadget::spawn)
        .Field("next", &Gadget::next)
        .Validate([](const Gadget& g, const CompileContext& ctx) {
            // Zero passes. At("speed") extends the error's pointer to the field, giving for
            // example /objects/0/components/0/speed.
            if (g.speed < 0)
                ctx.At("speed").Error("must not be negative");
        });
}

class TempContent {
  public:
    TempContent() {
        // The process id keeps test programs running side by side apart, and the counter separates
        // folders within one process, with endings such as -0 and then -1.
        static int n = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("horde-content-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "prefabs");
    }
    ~TempContent() { std::filesystem::remove_all(dir_); }
    // Writes a file of the folder, making its subfolder (ui/, locale/...) when needed.
    void Write(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories((dir_ / rel).parent_path());
        // Opening the stream replaces earlier text at that path, and the temporary closes at the
        // end of the statement, so the file is complete before a library reads it.
        std::ofstream(dir_ / rel) << text;
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

}  // namespace horde::testing
