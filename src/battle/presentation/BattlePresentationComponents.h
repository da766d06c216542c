#pragma once

// Registers the battle screen's component types with the content loader. Safe to call again.
void RegisterBattlePresentationComponents();
