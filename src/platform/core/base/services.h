// Hooks between the facade's operation groups, implemented by the group
// that owns the state.
#pragma once

namespace pf {

// Audio (core/audio): mixes `frames` stereo frames of every playing sound
// into `out` (interleaved L/R floats, zeroed first) and advances each
// playback. Called as the platform clock moves, whichever backend runs.
void mixAudio(float* out, int frames);

// Release every handle of a group (platform shutdown, and between tests).
void releaseAllModels();
void releaseAllMedia();

}  // namespace pf
