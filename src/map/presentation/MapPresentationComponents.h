#pragma once

// Registers the component types that show the map (site labels, the squad preview) with the
// content loader. Safe to call again.
void RegisterMapPresentationComponents();
