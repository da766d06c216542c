#pragma once

// Registers the battle's component types with the content loader. Safe to call again.
void RegisterBattleComponents();
