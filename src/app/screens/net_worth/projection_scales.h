#pragma once

namespace vandrelle::projections {

// The non-linear tracks of the projection sliders, both ways. A position is
// a point on a track from 0 to 1. No GTK.
//
// Threads: any.

// The top of the amount track: a monthly amount of 50,000.
inline constexpr double kAmountTrackTop = 50000;

// The amount track is cubic, so that small monthly amounts get most of it:
// kAmountTrackTop × position³, the position clamped to 0..1.
double contribValueFromSlider(double position);
// Its inverse: 0 for an amount not above 0, else the cube root of the
// amount's share of kAmountTrackTop, clamped to 0..1.
double contribSliderFromValue(double amount);

// The return track in three linear pieces: 0 to 0.2 runs from -50 % to 0 %,
// 0.2 to 0.8 from 0 % to 20 %, 0.8 to 1 from 20 % to 50 %; the position is
// clamped to 0..1 first.
double returnValueFromSlider(double position);
// Its inverse, the percent clamped to -50..50 first.
double returnSliderFromValue(double percent);

}  // namespace vandrelle::projections
