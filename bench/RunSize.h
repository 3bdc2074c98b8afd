#pragma once

// How much the in-process benches measure: the full run, or the short form of the guard.
struct RunSize {
    int sceneIterations; // builds per repetition, per scene
    int repetitions;     // of each scene build and language switch
    int frames;          // frames drawn per animation
    int justifyRepetitions;
    double justifyMinSeconds; // of measured time per size

    static constexpr RunSize full() { return {12, 8, 600, 5, 0.2}; }
    static constexpr RunSize quick() { return {4, 3, 600, 2, 0.03}; }
};
