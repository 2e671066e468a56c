// One-shot sounds: the scene effects and the user-interface sounds, looked up by catalogue id.
#pragma once

#include "Dsp.h"

#include <array>
#include <functional>
#include <map>
#include <string>

namespace soundgen {

/// Renders one effect as a dry mono signal (both channels equal) at `sampleRate`.
using EffectRenderer = std::function<std::vector<float>(int sampleRate, Rng& rng)>;

/// Every effect the generator can make, by id; the catalogue file picks ids from here.
const std::map<std::string, EffectRenderer>& EffectRenderers();

/// Helpers shared by the effect files.
namespace fx {
std::vector<float> Silence(double seconds, int sr);
void Add(std::vector<float>& dst, const std::vector<float>& src, double at, float gain, int sr);
std::vector<float> NoiseBurst(double seconds, double decay, double attack, double lowHz, double highHz,
                              int sr, Rng& rng);
std::vector<float> Sweep(double seconds, double f0, double f1, double decay, int sr);
std::vector<float> BellTone(double f, double seconds, double ratio, double index, double decay, int sr);
std::vector<float> Partials(double f, double seconds, const std::vector<std::array<double, 3>>& partials,
                            int sr);
/// Adds a room to a dry one-shot (its tail must fit in the buffer; pad with Silence first).
std::vector<float> Room(const std::vector<float>& dry, float wet, double size, int sr);
} // namespace fx

void RegisterFoley(std::map<std::string, EffectRenderer>& table);
void RegisterCues(std::map<std::string, EffectRenderer>& table);

} // namespace soundgen
