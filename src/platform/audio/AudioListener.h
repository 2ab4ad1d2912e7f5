#pragma once
// The ear of the whole game: one volume over every sound and one pause switch. Plain values
// that the output reads each frame (and whenever it is asked what plays), so setting them
// takes effect at once for the state that tests see and within a frame on the device.
namespace horde {

struct AudioListener {
    static inline float volume = 1;    // 0..1, multiplies every voice
    static inline bool pause = false;  // freezes every voice where it is, without stopping it

    static void Reset();
};

}  // namespace horde
