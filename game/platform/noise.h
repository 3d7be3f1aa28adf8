#pragma once
// Two-dimensional Perlin noise: a smooth value in 0 … 1 that depends only on
// the point, so the same point gives the same value in every run. Whole-number
// points give 0.5.

namespace tervanel {

float perlinNoise(float x, float y);

}  // namespace tervanel
