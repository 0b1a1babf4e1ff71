#pragma once
// Script commands of the simulated ad networks, for the headless runner:
//   ad close                          the player closes the full-screen ad on top
//   ad click [banner|mrec]            the player taps the full-screen ad (or a banner, the MREC)
//   ad reward                         the rewarded video on top is watched to the end
//   ad fill NETWORK FORMAT RATE       share of loads that fill from now on (0 to 1)
//   ad latency NETWORK SECONDS        load latency from now on
//   ad ending NETWORK ENDING          how shown ads end: stays, closes, completes, fails
//   expect-ad FORMAT|none [NETWORK]   which full-screen ad is on top, if any
// NETWORK is "mediation" or "second"; FORMAT is banner, mrec, interstitial, rewarded or
// app_open. A closed ad leaves the screen at once; its events follow in the next frames.
namespace fw {

void RegisterAdScriptCommands();

} // namespace fw
