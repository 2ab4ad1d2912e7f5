// Spawning from templates: a horde of thousands must appear within one frame.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

#include "platform/content/Library.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

// Measures copying a four-object character out of a template that is loaded once, before the timed
// loop. The component's fields are registered under the keys the JSON uses, the JSON goes into a
// temporary content folder, and the library turns it into the template that each iteration
// instantiates into a fresh scene.
struct Part : Component {
    int life = 0;
    float speed = 0;
    Vec3 offset{};
    Color tint;
    std::string label;
    Ref<Transform> anchor;
};

// A small character: a body with head, two arms and a few designer values on each part.
const char* kTemplate =
    R"({"components": [{"type": "BenchPart", "life": 100, "speed": 3.5, "label": "root",
    "anchor": {"ref": "Head"}}],
  "children": [
    {"name": "Head", "position": [0, 1.6, 0], "components": [{"type": "BenchPart", "tint": [0.4, 0.8, 0.3]}]},
    {"name": "ArmL", "position": [-0.4, 1.2, 0], "components": [{"type": "BenchPart", "offset": [0, -0.3, 0]}]},
    {"name": "ArmR", "position": [0.4, 1.2, 0], "components": [{"type": "BenchPart", "offset": [0, -0.3, 0]}]}]})";

void BM_Instantiate(benchmark::State& state) {
    // Comes before the template is loaded, because the JSON refers to the component by this
    // registered name.
    ComponentRegistry::Get()
        .Register<Part>("BenchPart")
        .Field("life", &Part::life)
        .Field("speed", &Part::speed)
        .Field("offset", &Part::offset)
        .Field("tint", &Part::tint)
        .Field("label", &Part::label)
        .Field("anchor", &Part::anchor);
    const test::TempDir temp;
    const std::filesystem::path dir = temp.path();
    std::filesystem::create_directories(dir / "prefabs");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the library reads it.
    std::ofstream(dir / "prefabs/zombie.json") << kTemplate;
    ContentLibrary lib(dir);
    ContentErrors errors;
    TemplateRef t = lib.Template("zombie", errors);
    if (!t) {
        state.SkipWithError(errors.empty() ? "template failed" : errors.front().ToString().c_str());
        return;
    }
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        // Rows of twenty, by integer division: copy 47 stands at x 7, z 2.
        for (int i = 0; i < n; ++i)
            scene->Instantiate(*t, {i % 20, 0, i / 20}, Identity());
        state.PauseTiming();
        // Destroyed here while the clock is stopped; left to the end of the loop body, the
        // teardown would be timed too.
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Instantiate)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
