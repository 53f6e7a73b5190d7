// One second of game audio: every effect channel busy with a looping effect and the music
// module playing, mixed at both mix rates. The budget is 1 % of one core: the CPU column (the
// process's CPU time per second of audio) must stay under 10 ms. The Time column is wall-clock
// time and grows with whatever else the machine is doing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/null_audio_device.h"

namespace {

std::vector<uint8_t> readFile(const std::string& relative) {
    std::ifstream in(std::string(SSS_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* const kEffects[] = {"placepiece", "fall",  "select", "type",      "rotate", "moveup",
                                "combo",      "start", "plane",  "landslide", "exp",    "countup"};

// The shipped music and effects; the test fixtures stand in while they are not generated yet.
struct GameAudio {
    std::vector<uint8_t> module = readFile("resources/sfx/shakestack.it");
    std::vector<std::vector<uint8_t>> effects;
    GameAudio() {
        if (module.empty()) module = readFile("tests/data/audio/orders.mod");
        for (const char* name : kEffects) {
            auto bytes = readFile(std::string("resources/sfx/") + name + ".ogg");
            if (!bytes.empty()) effects.push_back(std::move(bytes));
        }
        if (effects.empty()) effects.push_back(readFile("tests/data/audio/beep.ogg"));
    }
};

enum Load { kEffectsOnly = 1, kMusicOnly = 2, kEverything = 3 };

void mixOneSecond(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const int load = static_cast<int>(state.range(1));
    static const GameAudio audio;
    platform::NullAudioDevice device;
    platform::Mixer mixer(device);
    if (!mixer.init(rate, platform::Mixer::kMaxChannels)) {
        state.SkipWithError("the mixer did not start");
        return;
    }
    if (load & kEffectsOnly) {
        std::vector<platform::AudioSample*> samples;
        for (const auto& bytes : audio.effects) samples.push_back(mixer.loadSample(bytes.data(), bytes.size()));
        for (int channel = 0; channel < platform::Mixer::kMaxChannels; ++channel) {
            platform::AudioSample* sample = samples[channel % samples.size()];
            mixer.setSampleLooping(sample, true);
            if (mixer.playSound(sample) < 0) state.SkipWithError("a channel did not start");
        }
    }
    if (load & kMusicOnly) {
        platform::AudioModule* module = mixer.loadModule(audio.module.data(), audio.module.size());
        if (module == nullptr) state.SkipWithError("the module did not load");
        mixer.playModule(module);
        mixer.setModuleOrder(module, 0);
    }
    // What the SDL device asks for at a time.
    const int pull = rate > 22050 ? 1024 : 512;
    std::array<int16_t, 2 * 1024> buffer{};
    for (auto _ : state) {
        for (int done = 0; done < rate; done += pull) mixer.render(buffer.data(), std::min(pull, rate - done));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(mixOneSecond)
    ->ArgNames({"rate", "load"})
    ->ArgsProduct({{22050, 44100}, {kEffectsOnly, kMusicOnly, kEverything}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// A jump holds the mixer's lock, so the audio thread may wait this long for its next block.
void jumpToATune(benchmark::State& state) {
    static const GameAudio audio;
    platform::NullAudioDevice device;
    platform::Mixer mixer(device);
    mixer.init(44100, platform::Mixer::kMaxChannels);
    platform::AudioModule* module = mixer.loadModule(audio.module.data(), audio.module.size());
    mixer.playModule(module);
    const int tunes[] = {0, 14, 19, 22, 24, 26};
    size_t next = 0;
    for (auto _ : state) {
        mixer.setModuleOrder(module, tunes[next]);
        next = (next + 1) % std::size(tunes);
    }
}

BENCHMARK(jumpToATune)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
