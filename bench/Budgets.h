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
// One frame drawn during an animation, at the 99th percentile, on the event thread's clock
// and in the CPU time of every thread (Qt draws large fills on threads of its own, and a
// decoder's work in a frame is the frame's too): an eighth of a frame.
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

// A full run's verdict is a judgement only when the machine was quiet throughout: its load
// average (one minute) at most this at every reading. On a busy machine a figure and its floor
// do not slow alike, so a miss can pass (and a pass miss).
inline constexpr double kJudgedLoad = 4;
// The budgets hold on a phone's few cores as well: every figure is taken again held to these
// many (the first of the machine's, as taskset -c 0,1 holds it).
inline constexpr int kFewCores = 2;

// The quick guard (bench/Guard.h): how far past the baseline report a figure may stand, about
// two thirds of the regression it must catch, the rest being room for a busy machine's noise.
// Each is a time or an amount, turned into floors of the screen it is judged at: at the
// baseline's own floor for the in-process figures and the tour (the reference machine's floor
// at that screen: a floor frame of 1080x2400 costs many of 640x1136), at the run's own floor
// process for the start.
inline constexpr int kGuardMinRounds = 3;
// Runs more, pooled with the first, before a figure past its limit fails the guard.
inline constexpr int kGuardConfirmRuns = 2;
// The start's allowance is turned into floors at the run's own floor: a regression of 50 ms
// is 50 ms whatever the floor, and a busy machine's floor ran 17 to 44 ms, which in floors
// made +50 ms anything from 2.9 to 1.1 of them.
inline constexpr double kGuardStartAllowanceMs = 33; // +50 ms, wall and CPU apart
// +10 ms of work on one scene's first visit (bench/README.md says why about half of it).
inline constexpr double kGuardFirstVisitAllowanceMs = 5.4;
// +3 ms on a frame, at the median or the 95th percentile.
inline constexpr double kGuardFrameAllowanceMs = 1.92;
// The frames' CPU of every thread also holds the work of threads that are not drawing (a
// decoder's bands while the pinched page is set up anew), which moves between runs of one
// build by a share of itself where that work is large: those figures may also move by this
// share of the baseline's, whichever is more.
inline constexpr double kGuardFrameShareAllowance = 0.5;
// +30 MiB of the tour's peak.
inline constexpr double kGuardTourAllowanceMiB = 19.5;

} // namespace budget
