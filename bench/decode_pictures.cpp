// Start-up cost of the pictures: every JPEG and GIF built into the program under
// resources\gfx decoded into sprites, as the application does once when it loads.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gfx/sprite.h"
#include "platform/embedded_files.h"

using gfx::Sprite;

namespace {

bool endsWith(const std::string& text, const char* tail) {
    const std::string end = tail;
    // The size check keeps compare from starting before the string's beginning. The comparison is
    // case-sensitive.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> builtInPictures(const char* extension) {
    std::vector<std::string> names;
    for (const platform::EmbeddedFile& file : platform::builtInFiles()) {
        const std::string name = file.name;
        // Names are matched exactly, including case and backslashes, so only upper-case built-in
        // names under this folder qualify.
        if (name.starts_with("RESOURCES\\GFX\\") && endsWith(name, extension)) names.push_back(name);
    }
    return names;
}

void decodeAll(benchmark::State& state, const std::vector<std::string>& names) {
    if (names.empty()) {
        // With no pictures the benchmark is marked failed and its loop never runs.
        state.SkipWithError("no such pictures built in yet");
        return;
    }
    int64_t pixels = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        // Reset on every iteration so the counter reports a single pass over all pictures.
        pixels = 0;
        for (const std::string& name : names) {
            Sprite sprite(name.c_str(), true);
            // Keeps the decode from being optimised away, since nothing else reads the sprite.
            benchmark::DoNotOptimize(sprite.pixels);
            pixels += sprite.pixelCount;
        }
    }
    // The byte count is the size of the stored files, so the reported throughput is input bytes
    // per second of decoding.
    for (const std::string& name : names) bytes += int64_t(platform::findEmbeddedFile(name.c_str())->size);
    state.counters["pictures"] = double(names.size());
    state.counters["megapixels"] = double(pixels) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_AllPictures(benchmark::State& state) {
    std::vector<std::string> names = builtInPictures(".JPG");
    const std::vector<std::string> gifs = builtInPictures(".GIF");
    // JPEGs first, then GIFs, in one pass per iteration.
    names.insert(names.end(), gifs.begin(), gifs.end());
    decodeAll(state, names);
}
BENCHMARK(BM_AllPictures)->Unit(benchmark::kMillisecond);

void BM_JpegPictures(benchmark::State& state) { decodeAll(state, builtInPictures(".JPG")); }
BENCHMARK(BM_JpegPictures)->Unit(benchmark::kMillisecond);

void BM_GifPictures(benchmark::State& state) { decodeAll(state, builtInPictures(".GIF")); }
BENCHMARK(BM_GifPictures)->Unit(benchmark::kMillisecond);

}  // namespace
