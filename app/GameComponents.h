#pragma once

// Registers every component type of the engine and the game with the content loader. Every
// program calls it once at start-up, before it loads any content; a second call changes nothing.
void RegisterGameComponents();
