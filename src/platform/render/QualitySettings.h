#pragma once
// Process-wide drawing quality the game sets from the player's options.
namespace horde {

class QualitySettings {
  public:
    // Multisample count: 0 (off), 2, 4 or 8.
    static int antiAliasing();
    // Any other value takes the next supported count up (1 -> 2, 3 -> 4, 5..7 -> 8); at or
    // below 0 is off, above 8 is 8.
    static void SetAntiAliasing(int samples);
};

}  // namespace horde
