#pragma once

// Registers the items' component types with the content loader. Safe to call again.
void RegisterItemsComponents();
