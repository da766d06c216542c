// The game library: every folder under src/ but platform/ builds into it.
