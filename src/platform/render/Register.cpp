/*
 * Describes the render components to the ComponentRegistry, so that content can name their types,
 * fields and enum values. The enums are registered first, then each component with its fields
 * bound by member pointer. Light, Camera, Environment and ParticleSystem also get a validator,
 * which reads a component's values and reports each bad one through the CompileContext under that
 * field's name. MeshRenderer has none.
 */
#include "RenderContent.h"

#include "Camera.h"
#include "Environment.h"
#include "Light.h"
#include "MeshRenderer.h"

namespace horde {

void RegisterRenderTypes() {
    auto& r = ComponentRegistry::Get();
    r.RegisterEnum("PrimitiveMesh", kPrimitiveMeshMembers);
    r.RegisterEnum("LightType", kLightTypeMembers);
    r.RegisterEnum("ParticleShape", kParticleShapeMembers);

    // The designer's "material" is the shared one: every copy of a template draws with it.
    r.Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::sharedMaterial);

    r.Register<Light>("Light")
        .Field("lightType", &Light::lightType)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Validate([](const Light& l, const CompileContext& ctx) {
            NotNegative(l.intensity, "intensity", ctx);
            NotNegative(l.range, "range", ctx);
            // Checked whatever the lightType, so a directional light with a bad angle is reported
            // too. Written as a negated range, here and below, because a NaN fails every
            // comparison and so is reported as well.
            if (!(l.spotAngle > 0 && l.spotAngle < 180))
                ctx.At("spotAngle").Error("must be between 0 and 180 degrees");
        });

    r.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Validate([](const Camera& c, const CompileContext& ctx) {
            // Both ends are excluded: the projection takes the tangent of half this angle, which
            // is 0 at 0 degrees and unbounded at 180.
            if (!(c.fieldOfView > 0 && c.fieldOfView < 180))
                ctx.At("fieldOfView").Error("must be between 0 and 180 degrees");
            // A near plane at 0 would give every point the same depth after the perspective
            // divide.
            if (!(c.nearClipPlane > 0))
                ctx.At("nearClipPlane").Error("must be above 0");
            // Equal planes are refused too, since the projection divides by far minus near.
            if (!(c.farClipPlane > c.nearClipPlane))
                ctx.At("farClipPlane").Error("must be beyond nearClipPlane");
        });

    r.Register<Environment>("Environment")
        .Field("skyColor", &Environment::skyColor)
        .Field("fogColor", &Environment::fogColor)
        .Field("fogStart", &Environment::fogStart)
        .Field("fogEnd", &Environment::fogEnd)
        .Field("groundColor", &Environment::groundColor)
        .Field("groundHeight", &Environment::groundHeight)
        .Validate([](const Environment& e, const CompileContext& ctx) {
            NotNegative(e.fogStart, "fogStart", ctx);
            // Equal distances are refused: fogStart 45 with fogEnd 45 leaves no stretch to fade
            // over.
            if (!(e.fogEnd > e.fogStart))
                ctx.At("fogEnd").Error("must be beyond fogStart");
        });

    r.Register<ParticleSystem>("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("destroyWhenDone", &ParticleSystem::destroyWhenDone)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Validate([](const ParticleSystem& p, const CompileContext& ctx) {
            if (!(p.duration > 0))
                ctx.At("duration").Error("must be above 0");
            if (!(p.startLifetime > 0))
                ctx.At("startLifetime").Error("must be above 0");
            // Zero passes, which suits an emitter that works by its bursts alone.
            NotNegative(p.rateOverTime, "rateOverTime", ctx);
            NotNegative(p.startSize, "startSize", ctx);
            if (p.maxParticles < 0)
                ctx.At("maxParticles").Error("must not be negative");
            // A half-angle, unlike a light's spotAngle, so both ends are allowed: 0 is a straight
            // jet along forward, 180 covers every direction.
            if (!(p.shapeAngle >= 0 && p.shapeAngle <= 180))
                ctx.At("shapeAngle").Error("must be between 0 and 180 degrees");
            // Reports each late burst by its index. With duration 5, a burst at 4.9 passes and one
            // at exactly 5 is an error, as the cycle's end is not part of it.
            for (size_t i = 0; i < p.bursts.size(); ++i)
                if (p.bursts[i].time >= p.duration)
                    ctx.At("bursts").At(i).At("time").Error(
                        "is not inside the cycle (duration), so it never fires");
        });
}

}  // namespace horde
