#pragma once
// Process-wide clock, advanced by the scene's frame. `time` is game time: it advances by the
// frame time scaled by `timeScale`, so a time scale of 0 freezes every game timer and the
// physics steps. The unscaled values keep running (interface animation while paused).
namespace horde {

struct Time {
    static inline float time = 0;               // game seconds since start
    static inline float deltaTime = 0;          // game seconds of this frame
    static inline float unscaledTime = 0;       // real seconds since start
    static inline float unscaledDeltaTime = 0;  // real seconds of this frame
    static inline float timeScale = 1;
    static inline float fixedTime = 0;  // game time of the current physics step
    static inline int frameCount = 0;
    static constexpr float fixedDeltaTime = 0.02f;
    // Set while FixedUpdate runs, so deltaTime reads as the physics step there.
    static inline bool inFixedStep = false;

    static void Reset();
};

}  // namespace horde
