#pragma once
// Connects the vehicle package to the game: its engine-sound gate reads GamePlay::Engine, so no
// car makes engine sound until the running level's engine-start button, and each trailer hitch
// calls GamePlay::Bluecube on the running controller (nothing when there is none). Idempotent;
// the app calls it at start-up (so the menus are gated too) and every GamePlay calls it when
// created.
void InstallGameplayHooks();
