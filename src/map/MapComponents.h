#pragma once

// Registers the adventure map's component types with the content loader. Safe to call again.
void RegisterMapComponents();
