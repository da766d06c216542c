#pragma once

// Registers the turns' component types with the content loader. Safe to call again.
void RegisterTurnsComponents();
