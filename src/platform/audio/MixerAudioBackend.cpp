#include "MixerAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstring>

namespace horde {
namespace {

bool gOpen = false;  // SDL_mixer's device is process-wide

// A RIFF/WAVE image of a clip, so SDL_mixer converts it to the device's format itself.
std::vector<uint8_t> WaveImage(const AudioClip& clip) {
    const std::vector<int16_t>& samples = clip.samples();
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::vector<uint8_t> out(44 + dataBytes);
    uint8_t* p = out.data();
    auto put = [&](const void* src, size_t n) {
        std::memcpy(p, src, n);
        p += n;
    };
    auto u32 = [&](uint32_t v) {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        put(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        put(b, 2);
    };
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
    put("RIFF", 4), u32(36 + dataBytes), put("WAVE", 4);
    put("fmt ", 4), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    put("data", 4), u32(dataBytes);
    for (int16_t s : samples)
        u16(static_cast<uint16_t>(s));
    return out;
}

int MixerVolume(float v) {
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
    return Open(Settings{}, error);
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(const Settings& s, std::string& error) {
    if (gOpen) {
        error = "the sound device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(s.frequency, AUDIO_S16SYS, 2, s.bufferFrames) != 0) {
        error = std::string("SDL_mixer: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, outChannels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &outChannels);
    Mix_AllocateChannels(s.channels);
    gOpen = true;
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(frequency, s.channels));
}

MixerAudioBackend::MixerAudioBackend(int frequency, int channels)
    : frequency_(frequency), channels_(static_cast<size_t>(channels)) {
    SetMaxVoices(static_cast<size_t>(channels));
}

MixerAudioBackend::~MixerAudioBackend() {
    StopEverything();
    Mix_HaltChannel(-1);
    for (auto& [_, c] : chunks_)
        Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

int MixerAudioBackend::channelsPlaying() const {
    return Mix_Playing(-1);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClipRef& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end() && it->second.clip.lock() == clip)
        return it->second.chunk;
    if (it != chunks_.end()) {  // an old clip at the same address: its chunk is stale
        for (size_t ch = 0; ch < channels_.size(); ++ch)
            if (Mix_GetChunk(static_cast<int>(ch)) == it->second.chunk)
                Mix_HaltChannel(static_cast<int>(ch));
        Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
    const std::vector<uint8_t> wave = WaveImage(*clip);
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1);
    if (chunk)
        chunks_[clip.get()] = Chunk{clip, chunk};
    return chunk;
}

int MixerAudioBackend::FreeChannel() {
    int draining = -1;
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].owned)
            continue;
        if (!Mix_Playing(static_cast<int>(i)))
            return static_cast<int>(i);
        if (draining < 0)
            draining = static_cast<int>(i);
    }
    // Every free channel still plays out the tail of a finished voice: cut the first.
    if (draining >= 0) {
        Mix_HaltChannel(draining);
        return draining;
    }
    // More voices than channels were allowed (SetMaxVoices): make room.
    const int n = static_cast<int>(channels_.size());
    channels_.resize(channels_.size() + 16);
    Mix_AllocateChannels(static_cast<int>(channels_.size()));
    return n;
}

void MixerAudioBackend::Play(Voice& v) {
    Mix_Chunk* chunk = ChunkFor(v.clip);
    if (!chunk)
        return;
    Mix_Volume(v.slot, MixerVolume(v.volume));
    if (Mix_PlayChannel(v.slot, chunk, v.loop ? -1 : 0) < 0)
        return;
    channels_[static_cast<size_t>(v.slot)].deviceLoops = v.loop;
    if (v.silenced)
        Mix_Pause(v.slot);
}

void MixerAudioBackend::DeviceStart(Voice& v) {
    v.slot = FreeChannel();
    channels_[static_cast<size_t>(v.slot)].owned = true;
    Play(v);
}

void MixerAudioBackend::DeviceStop(Voice& v, bool finished) {
    if (v.slot < 0)
        return;
    Channel& c = channels_[static_cast<size_t>(v.slot)];
    // A voice that played to its end is ending on the device too; let its last buffer out.
    // One that the device loops (its loop was switched off while it played) must be cut.
    if (!finished || c.deviceLoops)
        Mix_HaltChannel(v.slot);
    c = Channel{};
    v.slot = -1;
}

void MixerAudioBackend::DeviceApply(Voice& v) {
    if (v.slot < 0)
        return;
    Mix_Volume(v.slot, MixerVolume(v.volume));
    if (v.silenced != (Mix_Paused(v.slot) != 0))
        v.silenced ? Mix_Pause(v.slot) : Mix_Resume(v.slot);
}

void MixerAudioBackend::DeviceUpdate() {
    // A voice whose loop was switched on after it started has run out on the device while the
    // books keep it going: start it again, looping this time.
    for (Voice& v : voices()) {
        if (v.slot >= 0 && v.loop && !channels_[static_cast<size_t>(v.slot)].deviceLoops &&
            !v.silenced && !Mix_Playing(v.slot))
            Play(v);
    }
    if (++updates_ % 600 == 0)
        ReleaseUnusedChunks();
}

void MixerAudioBackend::ReleaseUnusedChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool inUse = !it->second.clip.expired();
        for (size_t ch = 0; !inUse && ch < channels_.size(); ++ch)
            inUse = Mix_Playing(static_cast<int>(ch)) &&
                    Mix_GetChunk(static_cast<int>(ch)) == it->second.chunk;
        if (inUse) {
            ++it;
        } else {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        }
    }
}

}  // namespace horde
