#pragma once

// Registers the language and sound component types with the content loader, lets the sound
// setting decide whether sounds play (the platform's sounds switch) and lets the language files
// answer the platform's text lookup. Safe to call again.
void RegisterLocalizationComponents();
