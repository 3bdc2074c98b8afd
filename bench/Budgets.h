#pragma once

// What the app must meet, and how far past it the quick guard lets a figure go before it
// fails. Whole-process budgets are multiples of the floor measured in the same run;
// in-process budgets are times, which the guard reads as multiples of the floor's own frame
// measured in the same run.
namespace budget {

inline constexpr double kFrameMs = 33; // 30 frames per second

// Whole process, start to the first frame of home and exit, wall time over the floor's.
inline constexpr double kColdStartOfFloor = 1.5;
// A scene built and drawn: a quarter of a frame.
inline constexpr double kSceneMs = kFrameMs / 4;
// Release of a language toggle to the rebuilt screen's first frame: well within the frame
// it must come with, leaving half of it for everything else.
inline constexpr double kSwitchMs = kFrameMs / 2;
// One frame drawn during an animation, at the 99th percentile: an eighth of a frame.
inline constexpr double kFrameDrawMs = kFrameMs / 8;
// Peak resident memory after a tour of every screen, over the floor's peak.
inline constexpr double kTourMemoryOfFloor = 4;
// No growth over the round trips: resident memory after the last trip less that after
// trip kGrowthFromTrip (by then every photograph of the trips has been seen), as a share
// of the floor's peak; the share is the allocator's own noise.
inline constexpr double kRoundTripGrowthOfFloor = 0.02;
inline constexpr int kGrowthFromTrip = 10;
// Justified text stays linear: its cost per word at 10,000 words over that at 100.
inline constexpr double kJustifyPerWordGrowth = 2;

// The quick guard fails a figure only this far past its budget.
inline constexpr double kGuardTimeMargin = 3;
inline constexpr double kGuardMemoryMargin = 1.5;
// The floor's frame (its one photograph drawn at 640x1136) on the reference machine, a
// 15-core x86-64, median of full runs, in ms: the guard turns the time budgets above into
// multiples of it.
inline constexpr double kReferenceFloorFrameMs = 0.15;

} // namespace budget
