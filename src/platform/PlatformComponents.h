#pragma once

// Registers the engine's own component types with the content loader. Safe to call again.
void RegisterPlatformComponents();
