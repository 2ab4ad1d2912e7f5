/*
 * Binds the navigation components and their designer fields to the names content uses, and
 * attaches checks that report bad values as errors at the field concerned. A scene check for the
 * ground is added last.
 */
#include "GroundCheck.h"
#include "Navigation.h"
#include "platform/content/Registry.h"

namespace horde {

void RegisterNavigationTypes() {
    auto& r = ComponentRegistry::Get();
    r.Register<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Validate([](const NavMeshAgent& a, const CompileContext& ctx) {
            const std::pair<const char*, float> values[] = {
                {"speed", a.speed},
                {"angularSpeed", a.angularSpeed},
                {"acceleration", a.acceleration},
                {"stoppingDistance", a.stoppingDistance},
                {"radius", a.radius},
                {"height", a.height}};
            // Written as !(v >= 0) so that NaN, which fails the comparison, is reported too; zero
            // passes. Each bad field gets an error of its own.
            for (const auto& [name, v] : values)
                if (!(v >= 0))
                    ctx.At(name).Error("must not be negative");
        });
    r.Register<NavMeshArea>("NavMeshArea")
        .Field("center", &NavMeshArea::center)
        .Field("size", &NavMeshArea::size)
        .Validate([](const NavMeshArea& a, const CompileContext& ctx) {
            // One error covers all three axes: a size of (4, -1, 4) is reported once, and (4, 0,
            // 4) passes.
            if (!(a.size.x >= 0 && a.size.y >= 0 && a.size.z >= 0))
                ctx.At("size").Error("must not be negative");
        });
    r.AddSceneCheck("navigation ground", CheckSceneGround);
}

}  // namespace horde
