#pragma once

// What the app must meet, and how far past it the quick guard lets a figure go before it
// fails. Whole-process budgets are multiples of the floor measured in the same run;
// in-process budgets are times, which the guard reads as multiples of the floor's own frame
// measured in the same run.
namespace budget {

inline constexpr double kFrameMs = 33; // 30 frames per second

// Whole process, start to the first flushed frame of home, over the floor's: wall time, and
// CPU time of every thread.
inline constexpr double kColdStartOfFloor = 1.3;
inline constexpr double kColdStartCpuOfFloor = 1.6;
// A scene built and drawn: a quarter of a frame.
inline constexpr double kSceneMs = kFrameMs / 4;
// Release of a language toggle to the rebuilt screen's first frame: well within the frame
// it must come with, leaving half of it for everything else.
inline constexpr double kSwitchMs = kFrameMs / 2;
// One frame drawn during an animation, at the 99th percentile: an eighth of a frame.
inline constexpr double kFrameDrawMs = kFrameMs / 8;
// Peak resident memory of the shipped binary's tour (every screen in both languages, each
// shot written), over the floor's peak.
inline constexpr double kTourMemoryOfFloor = 3;
// No growth over the round trips: resident memory after the last trip less that after
// trip kGrowthFromTrip (by then every photograph of the trips has been seen), as a share
// of the floor's peak; the share is the allocator's own noise.
inline constexpr double kRoundTripGrowthOfFloor = 0.02;
inline constexpr int kGrowthFromTrip = 10;
// Justified text stays linear: its cost per word at 10,000 words over that at 100.
inline constexpr double kJustifyPerWordGrowth = 2;

// The quick guard (bench/Guard.h): how far past the baseline report a figure may stand, in
// floor units, about two thirds of the regression it must catch as the reference machine's
// floors measure it (floor frame 0.12 ms of CPU; floor process 27.9 MiB), the rest being
// room for a busy machine's noise.
inline constexpr int kGuardMinRounds = 3;
// Runs more, pooled with the first, before a figure past its limit fails the guard.
inline constexpr int kGuardConfirmRuns = 2;
// The start's allowance is a time, turned into floors at the run's own floor: a regression of
// 50 ms is 50 ms whatever the floor, and a busy machine's floor ran 17 to 44 ms, which in
// floors made +50 ms anything from 2.9 to 1.1 of them.
inline constexpr double kGuardStartAllowanceMs = 33;    // +50 ms, wall and CPU apart
inline constexpr double kGuardFirstVisitAllowance = 45; // +10 ms
inline constexpr double kGuardFrameAllowance = 16;      // +3 ms, median or 95th percentile
// The frames' CPU of every thread also holds the work of threads that are not drawing (a
// decoder's bands while the pinched page is set up anew): between runs of one build it moved
// by up to 45 % where that work is large (the pinch), by 5 to 25 % elsewhere. So those
// figures may also move by this share of the baseline's, whichever is more.
inline constexpr double kGuardFrameShareAllowance = 0.5;
inline constexpr double kGuardTourAllowance = 0.7;      // +30 MiB

} // namespace budget
