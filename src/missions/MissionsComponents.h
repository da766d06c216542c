#pragma once

// Registers the mission objectives, map triggers and scripted events.
void RegisterMissionsComponents();
