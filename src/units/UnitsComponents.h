#pragma once

// Registers the units' component types with the content loader. Safe to call again.
void RegisterUnitsComponents();
