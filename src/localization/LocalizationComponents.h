#pragma once

// Registers the language and sound component types with the content loader and lets the sound
// setting decide whether sounds play (the platform's sounds switch). Safe to call again.
void RegisterLocalizationComponents();
