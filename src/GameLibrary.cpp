// The game library: every folder under src/ but platform/ builds into it. Its components
// register themselves with the content loader when the library loads.
