#pragma once

// Registers the screens' component types with the content loader. Safe to call again.
void RegisterScreensComponents();
