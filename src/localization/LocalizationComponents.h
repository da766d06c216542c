#pragma once

// Registers the language and sound component types with the content loader. Safe to call again.
void RegisterLocalizationComponents();
